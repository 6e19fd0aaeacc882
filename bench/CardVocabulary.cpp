/*
 * Holds the fixed word lists the card generator draws from, as constexpr arrays in an anonymous
 * namespace that are reachable only through the span functions at the end. Word tables pair a
 * Chinese text with a romanisation that CardGenerator uses for mail users, domains and Latin
 * company names; the QStringView tables are plain strings. Generated data depends on which index
 * each draw lands on, so changing, adding, removing or reordering an entry changes the cards,
 * while a cached benchmark database, which is checked only by its card count, keeps the old data
 * until it is regenerated.
 */
#include "CardVocabulary.h"

namespace zanvoro::bench::CardVocabulary {
namespace {

// 96 surnames, the last three of two characters. person() draws them with pickFrontWeighted and
// not pick. Some romanisations repeat (xu, wang, jiang, yu), so different names can share a mail
// user.
constexpr Word kSurnames[] = {
    {u"王", u"wang"},    {u"李", u"li"},    {u"张", u"zhang"}, {u"刘", u"liu"},      {u"陈", u"chen"},
    {u"杨", u"yang"},    {u"黄", u"huang"}, {u"赵", u"zhao"},  {u"吴", u"wu"},       {u"周", u"zhou"},
    {u"徐", u"xu"},      {u"孙", u"sun"},   {u"马", u"ma"},    {u"朱", u"zhu"},      {u"胡", u"hu"},
    {u"郭", u"guo"},     {u"何", u"he"},    {u"高", u"gao"},   {u"林", u"lin"},      {u"罗", u"luo"},
    {u"郑", u"zheng"},   {u"梁", u"liang"}, {u"谢", u"xie"},   {u"宋", u"song"},     {u"唐", u"tang"},
    {u"许", u"xu"},      {u"韩", u"han"},   {u"冯", u"feng"},  {u"邓", u"deng"},     {u"曹", u"cao"},
    {u"彭", u"peng"},    {u"曾", u"zeng"},  {u"肖", u"xiao"},  {u"田", u"tian"},     {u"董", u"dong"},
    {u"袁", u"yuan"},    {u"潘", u"pan"},   {u"于", u"yu"},    {u"蒋", u"jiang"},    {u"蔡", u"cai"},
    {u"余", u"yu"},      {u"杜", u"du"},    {u"叶", u"ye"},    {u"程", u"cheng"},    {u"苏", u"su"},
    {u"魏", u"wei"},     {u"吕", u"lv"},    {u"丁", u"ding"},  {u"任", u"ren"},      {u"沈", u"shen"},
    {u"姚", u"yao"},     {u"卢", u"lu"},    {u"姜", u"jiang"}, {u"崔", u"cui"},      {u"钟", u"zhong"},
    {u"谭", u"tan"},     {u"陆", u"lu"},    {u"汪", u"wang"},  {u"范", u"fan"},      {u"金", u"jin"},
    {u"石", u"shi"},     {u"廖", u"liao"},  {u"贾", u"jia"},   {u"夏", u"xia"},      {u"韦", u"wei"},
    {u"付", u"fu"},      {u"方", u"fang"},  {u"白", u"bai"},   {u"邹", u"zou"},      {u"孟", u"meng"},
    {u"熊", u"xiong"},   {u"秦", u"qin"},   {u"邱", u"qiu"},   {u"江", u"jiang"},    {u"尹", u"yin"},
    {u"薛", u"xue"},     {u"闫", u"yan"},   {u"段", u"duan"},  {u"雷", u"lei"},      {u"侯", u"hou"},
    {u"龙", u"long"},    {u"史", u"shi"},   {u"陶", u"tao"},   {u"黎", u"li"},       {u"贺", u"he"},
    {u"顾", u"gu"},      {u"毛", u"mao"},   {u"郝", u"hao"},   {u"龚", u"gong"},     {u"邵", u"shao"},
    {u"万", u"wan"},     {u"钱", u"qian"},  {u"严", u"yan"},   {u"欧阳", u"ouyang"}, {u"司马", u"sima"},
    {u"诸葛", u"zhuge"},
};

// 90 characters, one or two of which follow the surname; their romanisations are appended to the
// mail user.
constexpr Word kGivenNameCharacters[] = {
    {u"伟", u"wei"},   {u"芳", u"fang"},  {u"娜", u"na"},    {u"敏", u"min"},  {u"静", u"jing"},
    {u"丽", u"li"},    {u"强", u"qiang"}, {u"磊", u"lei"},   {u"军", u"jun"},  {u"洋", u"yang"},
    {u"勇", u"yong"},  {u"艳", u"yan"},   {u"杰", u"jie"},   {u"娟", u"juan"}, {u"涛", u"tao"},
    {u"明", u"ming"},  {u"超", u"chao"},  {u"秀", u"xiu"},   {u"霞", u"xia"},  {u"平", u"ping"},
    {u"刚", u"gang"},  {u"桂", u"gui"},   {u"英", u"ying"},  {u"华", u"hua"},  {u"建", u"jian"},
    {u"国", u"guo"},   {u"文", u"wen"},   {u"志", u"zhi"},   {u"红", u"hong"}, {u"玉", u"yu"},
    {u"兰", u"lan"},   {u"海", u"hai"},   {u"波", u"bo"},    {u"辉", u"hui"},  {u"鹏", u"peng"},
    {u"宇", u"yu"},    {u"浩", u"hao"},   {u"俊", u"jun"},   {u"峰", u"feng"}, {u"婷", u"ting"},
    {u"雪", u"xue"},   {u"琳", u"lin"},   {u"欣", u"xin"},   {u"晨", u"chen"}, {u"博", u"bo"},
    {u"思", u"si"},    {u"佳", u"jia"},   {u"嘉", u"jia"},   {u"子", u"zi"},   {u"梓", u"zi"},
    {u"涵", u"han"},   {u"轩", u"xuan"},  {u"怡", u"yi"},    {u"瑞", u"rui"},  {u"凯", u"kai"},
    {u"鑫", u"xin"},   {u"琦", u"qi"},    {u"慧", u"hui"},   {u"颖", u"ying"}, {u"晓", u"xiao"},
    {u"春", u"chun"},  {u"燕", u"yan"},   {u"亮", u"liang"}, {u"斌", u"bin"},  {u"飞", u"fei"},
    {u"宁", u"ning"},  {u"莉", u"li"},    {u"萍", u"ping"},  {u"彬", u"bin"},  {u"丹", u"dan"},
    {u"蕾", u"lei"},   {u"振", u"zhen"},  {u"家", u"jia"},   {u"德", u"de"},   {u"成", u"cheng"},
    {u"东", u"dong"},  {u"新", u"xin"},   {u"立", u"li"},    {u"永", u"yong"}, {u"荣", u"rong"},
    {u"忠", u"zhong"}, {u"健", u"jian"},  {u"世", u"shi"},   {u"清", u"qing"}, {u"天", u"tian"},
    {u"宏", u"hong"},  {u"益", u"yi"},    {u"婉", u"wan"},   {u"悦", u"yue"},  {u"诗", u"shi"},
};

// Latin first names, joined with a last name for the display name and with a dot for the mail
// user.
constexpr QStringView kLatinFirstNames[] = {
    u"John",  u"David", u"Michael", u"Peter",  u"Robert", u"James",  u"Thomas", u"Mary",  u"Susan",
    u"Linda", u"Anna",  u"Emma",    u"Lisa",   u"Kevin",  u"Daniel", u"Sarah",  u"Laura", u"Mark",
    u"Paul",  u"Helen", u"Hans",    u"Pierre", u"Maria",  u"Carlos", u"Yuki",   u"Kenji", u"Olga",
};

// Non-ASCII and apostrophe names such as Müller and O'Brien pass through toLower() into mail
// users, so generated addresses can hold those characters.
constexpr QStringView kLatinLastNames[] = {
    u"Smith", u"Johnson", u"Brown",  u"Miller", u"Wilson",  u"Taylor", u"Anderson", u"Walker",
    u"Clark", u"Wright",  u"Martin", u"Müller", u"Schmidt", u"Dubois", u"Rossi",    u"Garcia",
    u"Lopez", u"Tanaka",  u"Sato",   u"Kim",    u"Lee",     u"Novak",  u"Jensen",   u"O'Brien",
};

// The Chinese text begins Chinese company names; the romanisation begins Latin ones, apostrophe
// included for Xi'an.
constexpr Word kCompanyCities[] = {
    {u"北京", u"Beijing"},   {u"上海", u"Shanghai"},       {u"广州", u"Guangzhou"}, {u"深圳", u"Shenzhen"},
    {u"天津", u"Tianjin"},   {u"重庆", u"Chongqing"},      {u"杭州", u"Hangzhou"},  {u"南京", u"Nanjing"},
    {u"武汉", u"Wuhan"},     {u"成都", u"Chengdu"},        {u"西安", u"Xi'an"},     {u"苏州", u"Suzhou"},
    {u"厦门", u"Xiamen"},    {u"青岛", u"Qingdao"},        {u"大连", u"Dalian"},    {u"宁波", u"Ningbo"},
    {u"长沙", u"Changsha"},  {u"郑州", u"Zhengzhou"},      {u"济南", u"Jinan"},     {u"合肥", u"Hefei"},
    {u"福州", u"Fuzhou"},    {u"沈阳", u"Shenyang"},       {u"昆明", u"Kunming"},   {u"东莞", u"Dongguan"},
    {u"佛山", u"Foshan"},    {u"无锡", u"Wuxi"},           {u"珠海", u"Zhuhai"},    {u"哈尔滨", u"Harbin"},
    {u"长春", u"Changchun"}, {u"石家庄", u"Shijiazhuang"},
};

// The romanisation plus a web suffix makes the company domain, and, capitalised, the brand in
// Latin company names.
constexpr Word kCompanyBrands[] = {
    {u"华信", u"huaxin"},      {u"远航", u"yuanhang"},  {u"恒通", u"hengtong"},   {u"金桥", u"jinqiao"},
    {u"东方", u"dongfang"},    {u"宏达", u"hongda"},    {u"永盛", u"yongsheng"},  {u"天成", u"tiancheng"},
    {u"博远", u"boyuan"},      {u"中联", u"zhonglian"}, {u"瑞丰", u"ruifeng"},    {u"鼎新", u"dingxin"},
    {u"汇通", u"huitong"},     {u"海川", u"haichuan"},  {u"联创", u"lianchuang"}, {u"星辰", u"xingchen"},
    {u"嘉禾", u"jiahe"},       {u"润泽", u"runze"},     {u"鸿运", u"hongyun"},    {u"泰和", u"taihe"},
    {u"明远", u"mingyuan"},    {u"正源", u"zhengyuan"}, {u"英华", u"yinghua"},    {u"佳信", u"jiaxin"},
    {u"盛世", u"shengshi"},    {u"安达", u"anda"},      {u"锦程", u"jincheng"},   {u"卓越", u"zhuoyue"},
    {u"新纪元", u"xinjiyuan"}, {u"百川", u"baichuan"},
};

// The trade between brand and suffix in Chinese company names.
constexpr QStringView kCompanyTrades[] = {
    u"科技",     u"贸易",     u"电子",     u"软件", u"信息技术", u"建筑工程", u"物流",     u"机械",
    u"文化传媒", u"投资咨询", u"医药",     u"食品", u"服装",     u"实业",     u"环保科技", u"广告",
    u"印刷",     u"进出口",   u"汽车配件", u"网络", u"装饰工程", u"仪器仪表",
};

// The trade in Latin names, placed before " Co., Ltd.".
constexpr QStringView kLatinCompanyTrades[] = {
    u"Technology", u"Trading",    u"Electronics",     u"Software",       u"Logistics",
    u"Machinery",  u"Media",      u"Consulting",      u"Pharmaceutical", u"Food",
    u"Garment",    u"Industrial", u"Import & Export",
};

// Four of the seven entries are the same suffix, which makes it the commonest under an even pick.
constexpr QStringView kCompanySuffixes[] = {
    u"有限公司", u"有限公司", u"有限公司", u"有限公司", u"股份有限公司", u"有限责任公司", u"集团有限公司",
};

// Posts for Chinese-named people.
constexpr QStringView kPosts[] = {
    u"经理",       u"总经理",     u"副总经理", u"部门经理", u"销售经理", u"市场经理", u"项目经理", u"工程师",
    u"高级工程师", u"软件工程师", u"主任",     u"副主任",   u"总监",     u"技术总监", u"财务总监", u"会计",
    u"出纳",       u"秘书",       u"助理",     u"销售代表", u"业务员",   u"董事长",   u"总裁",     u"教授",
    u"讲师",       u"律师",       u"医生",     u"设计师",   u"顾问",     u"采购员",
};

// Posts for Latin-named people.
constexpr QStringView kLatinPosts[] = {
    u"Manager",  u"Sales Manager", u"General Manager",  u"Engineer",
    u"Director", u"Consultant",    u"Purchasing Agent", u"Account Executive",
};

// Road names placed between the region text and the house number.
constexpr QStringView kRoads[] = {
    u"人民路",   u"中山路",   u"解放路", u"建设路", u"和平路", u"新华路", u"长江路",
    u"黄河路",   u"文化路",   u"胜利路", u"朝阳路", u"光明路", u"青年路", u"科技路",
    u"工业大道", u"滨江大道", u"东风路", u"友谊路", u"学府路", u"幸福街",
};

// Building names that 40% of addresses get, followed by a room number.
constexpr QStringView kBuildings[] = {
    u"国际大厦", u"金融中心", u"科技园", u"商务中心", u"大厦", u"广场", u"写字楼",
};

// Public mail domains used when the address does not take the company's domain.
constexpr QStringView kMailDomains[] = {
    u"163.com", u"126.com", u"qq.com", u"sina.com", u"sohu.com", u"yeah.net",
};

// Appended to the brand romanisation to make the domain, which the web address also uses.
constexpr QStringView kWebSuffixes[] = {u".com.cn", u".com", u".cn", u".net"};

// Twelve memos; one is English and the last holds a CR LF, so some memos span two lines.
constexpr QStringView kMemos[] = {
    u"展会上认识",
    u"重要客户，每季度回访",
    u"老同学",
    u"合作伙伴",
    u"已离职，新单位待查",
    u"周末勿扰",
    u"询价中，待回复",
    u"有意向采购",
    u"春节寄贺卡",
    u"技术交流会认识",
    u"Met at the autumn trade fair",
    u"样品已寄出，等待反馈\r\n下次拜访时带报价单",
};

// Twelve names for top-level classes.
constexpr QStringView kTopClassNames[] = {
    u"客户",     u"供应商",   u"合作伙伴", u"同事",     u"同学", u"朋友",
    u"政府部门", u"金融机构", u"媒体",     u"专家顾问", u"亲戚", u"其他",
};

// Twenty names for lower classes.
constexpr QStringView kSubClassNames[] = {
    u"华北区", u"华东区", u"华南区", u"西南区", u"东北区", u"西北区", u"华中区", u"海外", u"重点", u"普通",
    u"潜在",   u"已成交", u"大学",   u"高中",   u"北京",   u"上海",   u"广州",   u"深圳", u"一级", u"二级",
};

} // namespace

// Each accessor returns a span over a constexpr array with static storage, so the spans stay valid
// for the whole program.
std::span<const Word> surnames() {
    return kSurnames;
}
std::span<const Word> givenNameCharacters() {
    return kGivenNameCharacters;
}
std::span<const QStringView> latinFirstNames() {
    return kLatinFirstNames;
}
std::span<const QStringView> latinLastNames() {
    return kLatinLastNames;
}
std::span<const Word> companyCities() {
    return kCompanyCities;
}
std::span<const Word> companyBrands() {
    return kCompanyBrands;
}
std::span<const QStringView> companyTrades() {
    return kCompanyTrades;
}
std::span<const QStringView> latinCompanyTrades() {
    return kLatinCompanyTrades;
}
std::span<const QStringView> companySuffixes() {
    return kCompanySuffixes;
}
std::span<const QStringView> posts() {
    return kPosts;
}
std::span<const QStringView> latinPosts() {
    return kLatinPosts;
}
std::span<const QStringView> roads() {
    return kRoads;
}
std::span<const QStringView> buildings() {
    return kBuildings;
}
std::span<const QStringView> mailDomains() {
    return kMailDomains;
}
std::span<const QStringView> webSuffixes() {
    return kWebSuffixes;
}
std::span<const QStringView> memos() {
    return kMemos;
}
std::span<const QStringView> topClassNames() {
    return kTopClassNames;
}
std::span<const QStringView> subClassNames() {
    return kSubClassNames;
}

} // namespace zanvoro::bench::CardVocabulary
