#include "VCardToCard.h"

#include "NoteDate.h"
#include "PersonName.h"

#include <functional>
#include <optional>

namespace zanvoro {
namespace {

const QString kNone = QStringLiteral("无");

bool hasHan(const QString& text) {
    for (const char32_t c : text.toUcs4())
        if (QChar::script(c) == QChar::Script_Han)
            return true;
    return false;
}

// A type as the remark names it; the types that say nothing to the reader give nothing.
QString typeLabel(const QString& type) {
    static const QList<std::pair<QString, QString>> labels{
        {QStringLiteral("work"), QStringLiteral("工作")},
        {QStringLiteral("home"), QStringLiteral("住宅")},
        {QStringLiteral("cell"), QStringLiteral("手机")},
        {QStringLiteral("fax"), QStringLiteral("传真")},
        {QStringLiteral("pager"), QStringLiteral("寻呼机")},
        {QStringLiteral("video"), QStringLiteral("视频")},
    };
    static const QStringList silent{QStringLiteral("voice"), QStringLiteral("pref"),
                                    QStringLiteral("internet"), QStringLiteral("x400"),
                                    QStringLiteral("text")};
    if (silent.contains(type))
        return {};
    for (const auto& [name, label] : labels)
        if (name == type)
            return label;
    return type;
}

QString remarkLine(const QString& what, const VCardProperty& property, const QString& value) {
    QStringList labels;
    for (const QString& type : property.types()) {
        const QString label = typeLabel(type);
        if (!label.isEmpty() && !labels.contains(label))
            labels.append(label);
    }
    const QString kind =
        labels.isEmpty() ? what
                         : what + QStringLiteral("（") + labels.join(QLatin1Char(',')) + QStringLiteral("）");
    return kind + QStringLiteral("：") + value;
}

QString telephoneNumber(const VCardProperty& property) {
    QString text = property.text().trimmed();
    if (text.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive))
        text.remove(0, 4);
    return text;
}

// An address of any program in one line: the parts in the order of the address's language.
QString addressText(const QStringList& parts) {
    auto part = [&parts](int i) { return i < parts.size() ? parts[i].trimmed() : QString(); };
    const QString street = part(2);
    if (!part(0).isEmpty() || !part(1).isEmpty() || !part(3).isEmpty() || !part(4).isEmpty() ||
        !part(6).isEmpty()) {
        QStringList pieces;
        if (hasHan(parts.join(QString()))) {
            for (int i : {6, 4, 3, 2, 1, 0})
                if (!part(i).isEmpty())
                    pieces.append(part(i));
            return pieces.join(QString());
        }
        for (int i : {0, 1, 2, 3, 4, 6})
            if (!part(i).isEmpty())
                pieces.append(part(i));
        return pieces.join(QStringLiteral(", "));
    }
    return parts.size() > 2 ? parts[2] : QString();
}

QString organisation(const VCardProperty& property) {
    QStringList pieces;
    for (const QString& part : property.parts())
        if (!part.trimmed().isEmpty())
            pieces.append(part);
    return pieces.join(QLatin1Char(' '));
}

// A property of a kind that may fill a field, with what is asked of it worked out once.
struct Candidate {
    const VCardProperty* property;
    QString value;
    QStringList types;

    bool has(const char* type) const { return types.contains(QLatin1String(type)); }
};

// Takes the first of `candidates` that `wanted` accepts out of the list.
template <typename Wanted> std::optional<Candidate> take(QList<Candidate>& candidates, Wanted wanted) {
    for (qsizetype i = 0; i < candidates.size(); ++i)
        if (wanted(candidates[i]))
            return candidates.takeAt(i);
    return std::nullopt;
}

class Conversion {
public:
    explicit Conversion(const VCard& vcard)
        : m_vcard(vcard) {
        m_result.line = vcard.line;
    }

    ImportedCard run() {
        CardRecord& card = m_result.card;
        name();
        card.company = firstAndRest(QStringLiteral("ORG"), QStringLiteral("公司"), organisation);
        card.post = firstAndRest(QStringLiteral("TITLE"), QStringLiteral("职称"),
                                 [](const VCardProperty& p) { return p.text(); });
        telephones();
        card.email = firstAndRest(QStringLiteral("EMAIL"), QStringLiteral("电子邮件"),
                                  [](const VCardProperty& p) { return p.text().trimmed(); });
        card.http = firstAndRest(QStringLiteral("URL"), QStringLiteral("网址"),
                                 [](const VCardProperty& p) { return p.text().trimmed(); });
        addresses();
        categories();
        notes();
        if (const VCardProperty* uid = m_vcard.first(QStringLiteral("UID")))
            m_result.uid = uid->text().trimmed();

        QStringList remark;
        for (const VCardProperty* note : m_vcard.all(QStringLiteral("NOTE")))
            remark.append(note->text());
        remark += m_remark;
        card.cardMemo = remark.join(QLatin1Char('\n'));
        card.cardMemo.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        card.cardMemo.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        for (const CardRecord::Column& column : CardRecord::textColumns())
            if ((card.*column.field).isEmpty() && column.field != &CardRecord::name)
                card.*column.field = kNone;
        return m_result;
    }

private:
    void name() {
        CardRecord& card = m_result.card;
        if (const VCardProperty* fn = m_vcard.first(QStringLiteral("FN")))
            card.name = fn->text();
        if (card.name.trimmed().isEmpty()) {
            if (const VCardProperty* n = m_vcard.first(QStringLiteral("N"))) {
                const QStringList parts = n->parts();
                card.name = PersonName::join(parts.value(0).trimmed(), parts.value(1).trimmed());
            }
        }
        // A company's own card (a service number, say) has only ORG: phones show it by that name.
        if (card.name.trimmed().isEmpty()) {
            for (const VCardProperty* org : m_vcard.all(QStringLiteral("ORG"))) {
                card.name = organisation(*org);
                if (!card.name.trimmed().isEmpty())
                    break;
            }
        }
        if (card.name.trimmed().isEmpty())
            m_result.problems.append(QStringLiteral("这张名片既没有姓名也没有公司名称，不能导入！"));
    }

    QString firstAndRest(const QString& property, const QString& what,
                         const std::function<QString(const VCardProperty&)>& valueOf) {
        QString first;
        for (const VCardProperty* p : m_vcard.all(property)) {
            const QString value = valueOf(*p);
            if (value.trimmed().isEmpty())
                continue;
            if (first.isEmpty())
                first = value;
            else
                m_remark.append(remarkLine(what, *p, value));
        }
        return first;
    }

    void telephones() {
        QList<Candidate> tels;
        for (const VCardProperty* tel : m_vcard.all(QStringLiteral("TEL"))) {
            Candidate candidate{tel, telephoneNumber(*tel), tel->types()};
            if (!candidate.value.isEmpty())
                tels.append(std::move(candidate));
        }
        auto isLine = [](const Candidate& c) { return !c.has("cell") && !c.has("fax") && !c.has("pager"); };
        const auto mobile = take(tels, [](const Candidate& c) { return c.has("cell"); });
        const auto fax = take(tels, [](const Candidate& c) { return c.has("fax"); });
        auto office = take(tels, [&](const Candidate& c) { return isLine(c) && c.has("work"); });
        if (!office)
            office = take(tels, isLine);
        CardRecord& card = m_result.card;
        card.mobile = mobile ? mobile->value : QString();
        card.fax = fax ? fax->value : QString();
        card.telephone = office ? office->value : QString();
        for (const Candidate& rest : tels)
            m_remark.append(remarkLine(QStringLiteral("电话"), *rest.property, rest.value));
    }

    void addresses() {
        QList<Candidate> adrs;
        for (const VCardProperty* adr : m_vcard.all(QStringLiteral("ADR")))
            if (!adr->parts().join(QString()).trimmed().isEmpty())
                adrs.append({adr, QString(), adr->types()});
        auto chosen = take(adrs, [](const Candidate& c) { return c.has("work"); });
        if (!chosen && !adrs.isEmpty())
            chosen = adrs.takeFirst();
        if (chosen) {
            const QStringList parts = chosen->property->parts();
            m_result.card.address = addressText(parts);
            m_result.card.zip = parts.value(5).trimmed();
        }
        for (const Candidate& rest : adrs) {
            const QStringList parts = rest.property->parts();
            QString text = addressText(parts);
            if (!parts.value(5).trimmed().isEmpty())
                text += QStringLiteral(" 邮编：") + parts.value(5).trimmed();
            m_remark.append(remarkLine(QStringLiteral("地址"), *rest.property, text.trimmed()));
        }
    }

    void categories() {
        QStringList items;
        for (const VCardProperty* property : m_vcard.all(QStringLiteral("CATEGORIES")))
            for (const QString& item : property->items())
                if (!item.trimmed().isEmpty())
                    items.append(item.trimmed());
        if (items.isEmpty())
            return;
        for (const QString& name : items.takeFirst().split(QLatin1Char('/')))
            if (!name.trimmed().isEmpty())
                m_result.card.classPath.append(name.trimmed());
        if (!items.isEmpty())
            m_remark.append(QStringLiteral("其他分类：") + items.join(QLatin1Char(',')));
    }

    void notes() {
        for (const VCardProperty* note : m_vcard.all(QStringLiteral("X-ZANVORO-NOTE"))) {
            const QStringList date = note->parameterValues(QStringLiteral("DATE"));
            m_result.card.notes.append(
                {date.isEmpty() ? QString() : NoteDate::fromVCard(date.front()), note->text()});
        }
    }

    const VCard& m_vcard;
    ImportedCard m_result;
    QStringList m_remark;
};

} // namespace

ImportedCard VCardToCard::convert(const VCard& vcard) {
    return Conversion(vcard).run();
}

} // namespace zanvoro
