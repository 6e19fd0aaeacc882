/*
 * Returns a fresh list of the eleven card-list columns on each call, each as field name, heading
 * and width in pixels, in the order the list shows them.
 */
#include "CardGridColumns.h"

namespace zanvoro {

QList<DatasetModel::Column> CardGridColumns::columns() {
    // The widest are the address at 400 and the company at 250; all eleven add up to 1480 pixels.
    return {{QStringLiteral("Name"), QStringLiteral("姓名"), 80},
            {QStringLiteral("Post"), QStringLiteral("职称"), 60},
            {QStringLiteral("Company"), QStringLiteral("公司名称"), 250},
            {QStringLiteral("Telephone"), QStringLiteral("联系电话"), 100},
            {QStringLiteral("Mobile"), QStringLiteral("手机号码"), 100},
            {QStringLiteral("Fax"), QStringLiteral("传真号码"), 100},
            {QStringLiteral("Email"), QStringLiteral("Email地址"), 100},
            {QStringLiteral("Zip"), QStringLiteral("邮编"), 60},
            {QStringLiteral("Http"), QStringLiteral("网址"), 150},
            {QStringLiteral("Address"), QStringLiteral("联系地址"), 400},
            {QStringLiteral("ClassName"), QStringLiteral("类别"), 80}};
}

} // namespace zanvoro
