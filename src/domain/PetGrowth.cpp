#include "domain/PetGrowth.h"

#include "core/Instant.h"
#include "persistence/UserSettings.h"

#include <algorithm>

namespace rz {

namespace {

// Levels 0 to 20; beyond, the need grows by 40 per level.
constexpr qint64 expTable[] = {120, 60,  70,  80,  90,  100, 110, 120, 130, 140, 160,
                               180, 200, 220, 240, 260, 280, 300, 320, 340, 380};

std::optional<QString> displaySetting(DataStore& store) {
    return store.getSetting(QString::fromLatin1(displayPetSettingKey));
}

PetRecord newEgg(const SpeciesInfo& s, qint64 id, qint64 nowMs, bool unlocked) {
    PetRecord p;
    p.id = id;
    p.name = s.name;
    p.key = s.key;
    p.element = s.element;
    p.stage = QStringLiteral("egg");
    p.exp = 0;
    p.level = 0;
    p.created_at = petTimestampFromMs(nowMs);
    p.spawn_x = s.spawn_x;
    p.spawn_y = s.spawn_y;
    p.is_unlocked = unlocked;
    p.description = s.description;
    return p;
}

} // namespace

qint64 requiredExpForLevel(qint64 level) {
    if (level <= 0)
        return expTable[0];
    if (level <= 20)
        return expTable[level];
    return 380 + (level - 20) * 40;
}

QString stageForLevel(qint64 level) {
    if (level <= 0)
        return QStringLiteral("egg");
    if (level <= 10)
        return QStringLiteral("stage1");
    if (level <= 20)
        return QStringLiteral("stage2");
    return QStringLiteral("stage3");
}

QString stageLabel(const QString& stage) {
    return stage == u"egg" ? QStringLiteral("蛋形态") : stage;
}

QString petImagePath(const QString& key, const QString& stage) {
    QString folder = QStringLiteral("fireChicken");
    if (key == u"leafSprite")
        folder = QStringLiteral("leafSprite");
    else if (key == u"lumewingBeast")
        folder = QStringLiteral("LumewingBeast");
    const bool known = stage == u"egg" || stage == u"stage1" || stage == u"stage2" || stage == u"stage3";
    const QString file = (known ? stage : QStringLiteral("stage1")) + QStringLiteral(".png");
    return QStringLiteral("/images/") + folder + u'/' + file;
}

QString silhouetteImagePath(const QString& key) {
    static const std::pair<const char16_t*, const char16_t*> files[] = {
        {u"fireChicken", u"小火鸡_剪影.png"},   {u"leafSprite", u"草叶精灵_剪影.png"},
        {u"lumewingBeast", u"光羽兽_剪影.png"}, {u"crystalIceDragon", u"冰晶龙_剪影.png"},
        {u"rockMonster", u"岩石怪_剪影.png"},   {u"shadowCat", u"暗影猫_剪影.png"},
        {u"dropletBeast", u"水滴兽_剪影.png"},  {u"flameDemonLion", u"炎魔狮_剪影.png"},
        {u"thunderDragon", u"雷电子_剪影.png"}, {u"windWingBird", u"风翼鸟_剪影.png"},
    };
    QString file = QStringLiteral("小火鸡_剪影.png");
    for (const auto& [k, f] : files)
        if (key == QStringView(k))
            file = QString::fromUtf16(f);
    return QStringLiteral("/images/silhouette/") + file;
}

const std::vector<SpeciesInfo>& starterSpecies() {
    static const std::vector<SpeciesInfo> catalog = {
        {QStringLiteral("小火鸡"), QStringLiteral("fireChicken"), QStringLiteral("火"), 11, 11,
         QStringLiteral(
             "生于暖阳之中的火系雏鸟，历经三态成长，从稚嫩幼鸟蜕为火焰化身。幼雏羽翼未丰，周身萦绕暖意；"
             "成长后羽生火纹，振翅洒落星火，热心守护同伴；终态羽翼燃焰，羽冠如火，情绪牵动火势强弱。"
             "它的火焰随羁绊愈发强盛，觉醒烈焰之心后，大幅增强火系招式威力，弱化水系招式的克制效果。")},
        {QStringLiteral("叶草精灵"), QStringLiteral("leafSprite"), QStringLiteral("草"), 11, 10,
         QStringLiteral(
             "栖于森林深处的草系精灵，历经三段形态，从稚嫩嫩芽蜕变为自然守护者。幼芽蕴生微光生机；"
             "化形叶羽精后生透明蝶翼，林间翩飞可复苏枯木花草；终成花羽仙后，花翼圣洁，光环能净化污浊，"
             "歌声可治愈大地生灵。它与自然共生，羁绊越深羽翼越亮，觉醒繁花庇佑，草系招式附带治愈，"
             "还可为同伴抵御负面状态。")},
        {QStringLiteral("光羽兽"), QStringLiteral("lumewingBeast"), QStringLiteral("光"), 10, 11,
         QStringLiteral(
             "诞生于星光的光属性生灵，历经三段形态逐步成长蜕变。幼兔羽翼稚嫩，可借微光安抚同伴；"
             "进阶后羽翼流光，夜空穿行洒落星尘，净化阴霾；终态独角汇聚星光，圣翼蔽空，周身金芒象征希望。"
             "它的光芒随羁绊愈发璀璨，觉醒圣翼之魂后，大幅提升光系招式威力，还可免疫所有黑暗类异常状态。")},
    };
    return catalog;
}

std::vector<PetRecord> listAllPets(DomainContext& ctx) {
    initializeDatabase(ctx.store);
    return ctx.store.listPets();
}

std::vector<PetRecord> listUnlockedPets(DomainContext& ctx) {
    std::vector<PetRecord> pets = listAllPets(ctx);
    std::erase_if(pets, [](const PetRecord& p) { return !p.is_unlocked; });
    return pets;
}

std::optional<PetRecord> displayPetOf(const std::vector<PetRecord>& pets,
                                      const std::optional<QString>& setting) {
    if (pets.empty())
        return std::nullopt;
    if (setting && !setting->isEmpty()) {
        bool ok = false;
        const double id = setting->trimmed().toDouble(&ok);
        if (ok)
            for (const PetRecord& p : pets)
                if (static_cast<double>(p.id) == id)
                    return p;
    }
    return pets.front();
}

std::optional<PetRecord> getDisplayPet(DomainContext& ctx) {
    initializeDatabase(ctx.store);
    const std::optional<QString> setting = displaySetting(ctx.store);
    return displayPetOf(ctx.store.listPets(), setting);
}

void chooseDisplayPet(DomainContext& ctx, qint64 petId) {
    initializeDatabase(ctx.store);
    ctx.store.setDisplayPet(petId);
}

PetClaimResult ensureStarterPets(DomainContext& ctx) {
    initializeDatabase(ctx.store);
    // All eggs or none: a pets table with some of them would never be seeded again.
    ctx.store.atomically([&] {
        if (!ctx.store.listPets().empty())
            return;
        const qint64 now = ctx.clock.nowMs();
        qint64 id = 1;
        for (const SpeciesInfo& s : starterSpecies())
            ctx.store.createPet(newEgg(s, id++, now, false));
    });
    return {QStringLiteral("unchanged"), std::nullopt};
}

PetClaimResult claimRandomPet(DomainContext& ctx) {
    initializeDatabase(ctx.store);
    std::vector<PetRecord> pets = ctx.store.listPets();
    const PetClaimResult unchanged{QStringLiteral("unchanged"), std::nullopt};
    if (std::any_of(pets.begin(), pets.end(), [](const PetRecord& p) { return p.is_unlocked; }))
        return unchanged;
    // Nothing is unlocked here, so every pet is a candidate, in id order.
    if (pets.empty())
        return unchanged;
    PetRecord chosen = pets[static_cast<size_t>(ctx.random.below(static_cast<int>(pets.size())))];
    PetPatch patch;
    patch.is_unlocked = true;
    ctx.store.atomically([&] {
        ctx.store.updatePet(chosen.id, patch);
        ctx.store.setDisplayPet(chosen.id);
    });
    chosen.is_unlocked = true;
    return {QStringLiteral("selected-existing"), chosen};
}

void applyExperience(DataStore& store, const PetRecord& pet, qint64 amount) {
    qint64 level = pet.level;
    qint64 exp = pet.exp;
    qint64 rest = amount;
    while (rest > 0) {
        const qint64 need = requiredExpForLevel(level);
        const qint64 total = exp + rest;
        if (total >= need) {
            rest = total - need;
            ++level;
            exp = 0;
        } else {
            exp = total;
            rest = 0;
        }
    }
    PetPatch patch;
    patch.level = level;
    patch.exp = exp;
    patch.stage = stageForLevel(level);
    store.updatePet(pet.id, patch);
}

std::optional<PetRecord> experienceTarget(const std::vector<PetRecord>& pets,
                                          const std::optional<QString>& displaySetting) {
    return displayPetOf(pets, displaySetting);
}

void awardExperience(DomainContext& ctx, const std::vector<PetRecord>& pets, qint64 amount) {
    if (pets.empty())
        return;
    if (const auto target = experienceTarget(pets, displaySetting(ctx.store)))
        applyExperience(ctx.store, *target, amount);
}

std::optional<PetRecord> rollReviewEgg(DomainContext& ctx, const std::vector<PetRecord>& pets) {
    if (ctx.random.next() > 0.3)
        return std::nullopt;
    std::vector<const SpeciesInfo*> candidates;
    for (const SpeciesInfo& s : starterSpecies())
        if (std::none_of(pets.begin(), pets.end(), [&](const PetRecord& p) { return p.key == s.key; }))
            candidates.push_back(&s);
    if (candidates.empty())
        return std::nullopt;
    const SpeciesInfo& species =
        *candidates[static_cast<size_t>(ctx.random.below(static_cast<int>(candidates.size())))];
    qint64 maxId = 0;
    for (const PetRecord& p : pets)
        maxId = std::max(maxId, p.id);
    PetRecord egg = newEgg(species, maxId + 1, ctx.clock.nowMs(), true);
    ctx.store.createPet(egg);
    return egg;
}

} // namespace rz
