/*
 * Holds the fixed species table and answers two questions from it: which row belongs to a key, and
 * how a pet's stored text should appear in the interface. The three shownPet functions differ only
 * in the Species field they hand to shownSpeciesText, which finds the row, compares the stored
 * text with the row's Chinese text and asks Qt for a translation on an exact match. The table's
 * strings therefore serve both as species data and as translation keys, so rewording one affects
 * both uses.
 */
#include "domain/SpeciesCatalog.h"

#include <QCoreApplication>

namespace rz {

namespace {

// One row per species: making one more obtainable is a change of its row (the flag, and its pictures,
// spawn cell and look once they exist).
const Species kCatalog[] = {
    {u"fireChicken", QT_TRANSLATE_NOOP("rz::SpeciesCatalog", "小火鸡"),
     QT_TRANSLATE_NOOP("rz::SpeciesCatalog", "火"),
     QT_TRANSLATE_NOOP(
         "rz::SpeciesCatalog",
         "生于暖阳之中的火系雏鸟，历经三态成长，从稚嫩幼鸟蜕为火焰化身。幼雏羽翼未丰，周身萦绕暖意；"
         "成长后羽生火纹，振翅洒落星火，热心守护同伴；终态羽翼燃焰，羽冠如火，情绪牵动火势强弱。"
         "它的火焰随羁绊愈发强盛，觉醒烈焰之心后，大幅增强火系招式威力，弱化水系招式的克制效果。"),
     true, 11, 11, u"fireChicken", u"小火鸡_剪影.png", // untranslated: a file name
     HabitatLook{{0.3, 0.3, 0.5, 0.8}, {{15, -10}, {15, -2}, {15, -5}, {15, -5}}, {}}},
    {u"leafSprite", QT_TRANSLATE_NOOP("rz::SpeciesCatalog", "叶草精灵"),
     QT_TRANSLATE_NOOP("rz::SpeciesCatalog", "草"),
     QT_TRANSLATE_NOOP(
         "rz::SpeciesCatalog",
         "栖于森林深处的草系精灵，历经三段形态，从稚嫩嫩芽蜕变为自然守护者。幼芽蕴生微光生机；"
         "化形叶羽精后生透明蝶翼，林间翩飞可复苏枯木花草；终成花羽仙后，花翼圣洁，光环能净化污浊，"
         "歌声可治愈大地生灵。它与自然共生，羁绊越深羽翼越亮，觉醒繁花庇佑，草系招式附带治愈，"
         "还可为同伴抵御负面状态。"),
     true, 11, 10, u"leafSprite", u"草叶精灵_剪影.png", // untranslated: a file name
     HabitatLook{{0.3, 0.4, 0.6, 0.8}, {{15, -8}, {15, -5}, {15, 0}, {15, -5}}, {}}},
    {u"lumewingBeast", QT_TRANSLATE_NOOP("rz::SpeciesCatalog", "光羽兽"),
     QT_TRANSLATE_NOOP("rz::SpeciesCatalog", "光"),
     QT_TRANSLATE_NOOP(
         "rz::SpeciesCatalog",
         "诞生于星光的光属性生灵，历经三段形态逐步成长蜕变。幼兔羽翼稚嫩，可借微光安抚同伴；"
         "进阶后羽翼流光，夜空穿行洒落星尘，净化阴霾；终态独角汇聚星光，圣翼蔽空，周身金芒象征希望。"
         "它的光芒随羁绊愈发璀璨，觉醒圣翼之魂后，大幅提升光系招式威力，还可免疫所有黑暗类异常状态。"),
     true, 10, 11, u"LumewingBeast", u"光羽兽_剪影.png", // untranslated: a file name
     HabitatLook{{0.3, 0.4, 0.6, 1.2},
                 {{15, -10}, {15, -5}, {15, -5}, {15, -5}},
                 {{0, 0}, {0, 0}, {0, -20}, {0, -20}}}},
    {u"crystalIceDragon", QT_TRANSLATE_NOOP("rz::SpeciesCatalog", "冰晶龙"),
     QT_TRANSLATE_NOOP("rz::SpeciesCatalog", "冰"),
     QT_TRANSLATE_NOOP("rz::SpeciesCatalog", "万年冰原诞生的冰系龙族，三段形态从懵懂幼龙蜕变为冰雪霸主。幼龙"
                                             "凝起清冽寒气；霜翼冰龙振翅卷起寒风，冰晶"
                                             "落处水面成冰；极寒龙王身披冰棱铠甲，吐息可冻结海洋。其力量与极"
                                             "寒之心共鸣，羁绊越深寒气越纯，觉醒「极寒"
                                             "之心」后，冰招带冻结效果，且免疫火系灼烧。"),
     false, 11, 11, nullptr, u"冰晶龙_剪影.png", std::nullopt}, // untranslated: a file name
    {u"rockMonster", QT_TRANSLATE_NOOP("rz::SpeciesCatalog", "岩石怪"),
     QT_TRANSLATE_NOOP("rz::SpeciesCatalog", "岩石"),
     QT_TRANSLATE_NOOP("rz::SpeciesCatalog",
                       "诞生于矿洞深处的岩石生灵，历经三段形态，从普通石堆蜕变为宝石魔像。幼时渺小怯懦，仅以"
                       "碎石为饰；成长后身"
                       "躯岩化，凝出晶核，化身矿洞守护者；终态覆岩铠、嵌宝晶，借大地之力浮空，可操控土石。自"
                       "身力量与水晶羁绊相"
                       "融，羁绊越深光华越盛，觉醒晶核增幅，大幅强化岩系招式，还能免疫所有控制效果。"),
     false, 11, 11, nullptr, u"岩石怪_剪影.png", std::nullopt}, // untranslated: a file name
    {u"shadowCat", QT_TRANSLATE_NOOP("rz::SpeciesCatalog", "暗影猫"),
     QT_TRANSLATE_NOOP("rz::SpeciesCatalog", "恶"),
     QT_TRANSLATE_NOOP("rz::SpeciesCatalog", "栖身永夜森林的暗影猫科生灵，历经三段形态，从隐秘幼兽蜕变为暗夜"
                                             "主宰。幼猫隐于暗处，仅眼眸泛光；成长后身"
                                             "形矫健，借黑雾隐匿行踪；终态身披暗紫皮毛，荧光纹路流转，可操控"
                                             "阴影虚实穿梭。它与阴影共鸣共生，羁绊越深"
                                             "纹路越亮，觉醒暗影庇护，可隐匿身形，免疫所有先制招式伤害。"),
     false, 11, 11, nullptr, u"暗影猫_剪影.png", std::nullopt}, // untranslated: a file name
    {u"dropletBeast", QT_TRANSLATE_NOOP("rz::SpeciesCatalog", "水滴兽"),
     QT_TRANSLATE_NOOP("rz::SpeciesCatalog", "水"),
     QT_TRANSLATE_NOOP("rz::SpeciesCatalog", "诞生于纯净水源的水系生灵，历经三段形态，从一滴水珠蜕变为海洋之"
                                             "龙。幼态圆润软萌，轻跃水面萦绕清润水汽；"
                                             "成长后化为透明水躯，伴气泡游弋水中，可化水流穿梭缝隙；终化身水"
                                             "鳞圣龙，鳞甲晶莹剔透，能操控潮汐海浪，是"
                                             "守护世间水源、兼具温柔与力量的神圣存在。"),
     false, 11, 11, nullptr, u"水滴兽_剪影.png", std::nullopt}, // untranslated: a file name
    {u"flameDemonLion", QT_TRANSLATE_NOOP("rz::SpeciesCatalog", "炎魔狮"),
     QT_TRANSLATE_NOOP("rz::SpeciesCatalog", "火"),
     QT_TRANSLATE_NOOP("rz::SpeciesCatalog", "诞生于火山岩浆的火系狮形生灵，历经三态成长，从懵懂幼狮蜕变为烈"
                                             "焰王者。幼狮周身萦绕暖焰，活泼爱玩；成年"
                                             "后体魄威严，鬃毛燃焰，气场慑人；终态生火焰羽翼，鬃毛似熔岩奔涌"
                                             "，咆哮便可掀起火浪。其力量随羁绊共鸣升温"
                                             "，觉醒焚天之心，火系招式附带灼烧，还可豁免水系招式的克制。"),
     false, 11, 11, nullptr, u"炎魔狮_剪影.png", std::nullopt}, // untranslated: a file name
    {u"thunderDragon", QT_TRANSLATE_NOOP("rz::SpeciesCatalog", "雷电子"),
     QT_TRANSLATE_NOOP("rz::SpeciesCatalog", "电"),
     QT_TRANSLATE_NOOP("rz::SpeciesCatalog",
                       "生于雷云间的电属性生灵，历经三段形态，从微小电核蜕变为雷霆巨龙。幼态光球暗藏电流，性"
                       "情温顺；成长后生出"
                       "四肢，周身电光跃动，偏爱在雷雨天嬉戏；终化雷翼电龙，振翅便可召来雷暴，引九天惊雷破云"
                       "。它凭雷霆之心积蓄"
                       "力量，羁绊越深电光越盛，大幅强化电系招式，且完全免疫麻痹状态。"),
     false, 11, 11, nullptr, u"雷电子_剪影.png", std::nullopt}, // untranslated: a file name
    {u"windWingBird", QT_TRANSLATE_NOOP("rz::SpeciesCatalog", "风翼鸟"),
     QT_TRANSLATE_NOOP("rz::SpeciesCatalog", "风"),
     QT_TRANSLATE_NOOP("rz::SpeciesCatalog", "生于高空云层的飞行系神鸟，历经三段形态蜕变成长。幼时是云端圆润"
                                             "雏鸟，羽翼未丰，仅能借气流短暂滑翔；成长"
                                             "后羽翼洁白舒展，凌空悄无声息，所过之处风息平和；终进化为风羽天"
                                             "鹄，身姿优雅，振翅便可卷起疾风，伴云絮翱"
                                             "翔天际，可穿破雷暴乘风直上，是天空自由与极速的象征。"),
     false, 11, 11, nullptr, u"风翼鸟_剪影.png", std::nullopt}, // untranslated: a file name
};

} // namespace

// The span looks straight into the static table, so nothing is copied and the pointers taken from
// it stay valid while the program runs. Its order is the order of the rows above, so moving a row
// changes what callers see.
std::span<const Species> speciesCatalog() {
    return kCatalog;
}

// Scans the ten rows and compares keys exactly, case included. A key is not the same as a picture
// folder: "lumewingBeast" finds its row, while that row's folder name "LumewingBeast" finds
// nothing.
const Species* findSpecies(QStringView key) {
    for (const Species& species : kCatalog)
        if (key == QStringView(species.key))
            return &species;
    // Unknown keys and an empty key end here, since no row has an empty key. Callers must test the
    // result before they use it, as shownSpeciesText does.
    return nullptr;
}

namespace {

// Must stay equal to the context written in the table's QT_TRANSLATE_NOOP marks. Those marks only
// let the translation tools collect the texts and leave the literals as they are; the lookup
// happens later under this context, and with another name it would find no entry and give back the
// Chinese text.
constexpr const char* kContext = "rz::SpeciesCatalog";

// The species' own text in the interface's language when the stored text is still that text.
QString shownSpeciesText(QStringView speciesKey, const QString& stored, const char* Species::*field) {
    const Species* species = findSpecies(speciesKey);
    // The null test has to come first, because the comparison reads through the pointer. The match
    // is exact: a fireChicken stored as "小火鸡" goes on to the translation, while one stored as
    // "Ember", or with one extra space, is returned untouched.
    if (!species || stored != QString::fromUtf8(species->*field))
        return stored;
    // Looks the text up on each call, so the result follows the translators installed at that
    // moment. When none of them has an entry, Qt returns the source text, which equals the stored
    // one.
    return QCoreApplication::translate(kContext, species->*field);
}

} // namespace

// The stored name is compared only with the name of the species under this key. A leafSprite
// stored as "小火鸡" keeps that text in any language, although it is another species' name.
QString shownPetName(QStringView speciesKey, const QString& stored) {
    return shownSpeciesText(speciesKey, stored, &Species::name);
}

// Species may share an element: fireChicken and flameDemonLion both have "火", and with the same
// context and source text they share one translation. The key still decides the row, so "火" stored
// on a leafSprite is shown as stored.
QString shownPetElement(QStringView speciesKey, const QString& stored) {
    return shownSpeciesText(speciesKey, stored, &Species::element);
}

// The whole description has to match, with the literals of a row joined into one text. After a
// description in the table is reworded, pets that keep the former wording no longer match and are
// shown it untranslated.
QString shownPetDescription(QStringView speciesKey, const QString& stored) {
    return shownSpeciesText(speciesKey, stored, &Species::description);
}

} // namespace rz
