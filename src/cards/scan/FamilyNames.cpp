#include "FamilyNames.h"

#include "PersonName.h"

#include <QSet>

namespace zanvoro {
namespace {

// The family names of one character, the most common first: about four hundred, the family names
// of all but a few people.
const QSet<char16_t>& singleFamilyNames() {
    static const QSet<char16_t> names = [] {
        const QStringView all =
            u"王李张刘陈杨黄赵吴周徐孙马朱胡郭何林罗高郑梁谢宋唐许韩冯邓曹彭曾肖田董潘袁蔡蒋余"
            u"于杜叶程魏苏吕丁任卢姚沈钟姜崔谭陆范汪廖石金韦贾夏付傅方邹熊白孟秦邱侯江尹薛闫阎"
            u"段雷龙黎史陶贺毛郝顾龚邵万覃武钱戴严欧莫孔向常汤康易乔赖文施洪辛柯庄樊殷牛章葛兰"
            u"靳齐安申涂聂翁符关伍耿焦左甘俞毕祝季倪裴鲁柳岳梅包管霍房舒尚单滕宁池温鲍丘苗成谷"
            u"纪阮童詹蓝卓吉邢骆蒲凌胥盛晏瞿晋应游奚卜景荣凤简桂古连饶钮宫隋屈路麦巫米窦虞车戚"
            u"冉边农娄仇解宗畅谈华都湛卫冷党柴缪鞠丛井岑褚蒙芦楚幸尤占官明查刁仲全鄢郁尉邬沙敖"
            u"时诸习门郎臧司佘揭闻衡艾过厉扈匡狄闵操粟苟银权迟母佟冀鹿植展昝逄萧颜庞项穆祁席麻"
            u"强危费廉薄燕姬翟宿屠柏商荆阳喻邝冼卞原帅况曲来惠练檀嵇裘宣杭荀羊甄封芮储汲糜松富"
            u"乌巴弓牧宓蓬班仰秋伊栾暴戎祖束韶郜蓟印怀邰鄂索咸籍蔺阴苍双莘贡劳扶堵宰郦雍桑寿通"
            u"郏浦别充茹宦鱼容慎戈庾暨居步满弘寇禄阙殳沃利蔚越夔隆师巩晁勾融訾阚那毋乜养须丰巢"
            u"蒯竺逯盖桓邴贝伏茅皮酆";
        QSet<char16_t> set;
        for (const QChar c : all)
            set.insert(c.unicode());
        return set;
    }();
    return names;
}

} // namespace

bool FamilyNames::begin(QStringView text) {
    if (text.isEmpty())
        return false;
    return singleFamilyNames().contains(text.front().unicode()) ||
           PersonName::isCompoundSurname(text.left(2));
}

} // namespace zanvoro
