#include "ui/petdex/PetdexController.h"

#include "core/Log.h"
#include "domain/DataAccess.h"
#include "domain/PetGrowth.h"

#include <algorithm>

namespace rz {

namespace {

struct Placeholder {
    qint64 id;
    const char16_t* name;
    const char16_t* key;
    const char16_t* element;
    const char16_t* description;
};

// Species shown as silhouettes; negative ids, so they can never be unlocked.
const Placeholder placeholderTable[] = {
    {-1, u"冰晶龙", u"crystalIceDragon", u"冰",
     u"万年冰原诞生的冰系龙族，三段形态从懵懂幼龙蜕变为冰雪霸主。幼龙凝起清冽寒气；霜翼冰龙振翅卷起寒风，冰晶"
     u"落处水面成冰；极寒龙王身披冰棱铠甲，吐息可冻结海洋。其力量与极寒之心共鸣，羁绊越深寒气越纯，觉醒「极寒"
     u"之心」后，冰招带冻结效果，且免疫火系灼烧。"},
    {-2, u"岩石怪", u"rockMonster", u"岩石",
     u"诞生于矿洞深处的岩石生灵，历经三段形态，从普通石堆蜕变为宝石魔像。幼时渺小怯懦，仅以碎石为饰；成长后身"
     u"躯岩化，凝出晶核，化身矿洞守护者；终态覆岩铠、嵌宝晶，借大地之力浮空，可操控土石。自身力量与水晶羁绊相"
     u"融，羁绊越深光华越盛，觉醒晶核增幅，大幅强化岩系招式，还能免疫所有控制效果。"},
    {-3, u"暗影猫", u"shadowCat", u"恶",
     u"栖身永夜森林的暗影猫科生灵，历经三段形态，从隐秘幼兽蜕变为暗夜主宰。幼猫隐于暗处，仅眼眸泛光；成长后身"
     u"形矫健，借黑雾隐匿行踪；终态身披暗紫皮毛，荧光纹路流转，可操控阴影虚实穿梭。它与阴影共鸣共生，羁绊越深"
     u"纹路越亮，觉醒暗影庇护，可隐匿身形，免疫所有先制招式伤害。"},
    {-4, u"水滴兽", u"dropletBeast", u"水",
     u"诞生于纯净水源的水系生灵，历经三段形态，从一滴水珠蜕变为海洋之龙。幼态圆润软萌，轻跃水面萦绕清润水汽；"
     u"成长后化为透明水躯，伴气泡游弋水中，可化水流穿梭缝隙；终化身水鳞圣龙，鳞甲晶莹剔透，能操控潮汐海浪，是"
     u"守护世间水源、兼具温柔与力量的神圣存在。"},
    {-5, u"炎魔狮", u"flameDemonLion", u"火",
     u"诞生于火山岩浆的火系狮形生灵，历经三态成长，从懵懂幼狮蜕变为烈焰王者。幼狮周身萦绕暖焰，活泼爱玩；成年"
     u"后体魄威严，鬃毛燃焰，气场慑人；终态生火焰羽翼，鬃毛似熔岩奔涌，咆哮便可掀起火浪。其力量随羁绊共鸣升温"
     u"，觉醒焚天之心，火系招式附带灼烧，还可豁免水系招式的克制。"},
    {-6, u"雷电子", u"thunderDragon", u"电",
     u"生于雷云间的电属性生灵，历经三段形态，从微小电核蜕变为雷霆巨龙。幼态光球暗藏电流，性情温顺；成长后生出"
     u"四肢，周身电光跃动，偏爱在雷雨天嬉戏；终化雷翼电龙，振翅便可召来雷暴，引九天惊雷破云。它凭雷霆之心积蓄"
     u"力量，羁绊越深电光越盛，大幅强化电系招式，且完全免疫麻痹状态。"},
    {-7, u"风翼鸟", u"windWingBird", u"风",
     u"生于高空云层的飞行系神鸟，历经三段形态蜕变成长。幼时是云端圆润雏鸟，羽翼未丰，仅能借气流短暂滑翔；成长"
     u"后羽翼洁白舒展，凌空悄无声息，所过之处风息平和；终进化为风羽天鹄，身姿优雅，振翅便可卷起疾风，伴云絮翱"
     u"翔天际，可穿破雷暴乘风直上，是天空自由与极速的象征。"},
};

struct LoadResult {
    std::vector<PetRecord> pets;
    std::optional<PetRecord> display;
};

bool passes(const PetRecord& p, PetdexController::Filter filter) {
    switch (filter) {
    case PetdexController::Filter::All:
        return true;
    case PetdexController::Filter::Egg:
        return p.is_unlocked && p.stage == u"egg";
    case PetdexController::Filter::Owned:
        return p.is_unlocked;
    case PetdexController::Filter::Locked:
        return !p.is_unlocked;
    }
    return true;
}

} // namespace

PetdexController::PetdexController(DataAccess& access, QObject* parent) : QObject(parent), m_access(access) {
    recompute();
}

const std::vector<PetRecord>& PetdexController::placeholders() {
    static const std::vector<PetRecord> list = [] {
        std::vector<PetRecord> out;
        for (const Placeholder& p : placeholderTable) {
            PetRecord r;
            r.id = p.id;
            r.name = QString::fromUtf16(p.name);
            r.key = QString::fromUtf16(p.key);
            r.element = QString::fromUtf16(p.element);
            r.description = QString::fromUtf16(p.description);
            r.stage = QStringLiteral("stage1");
            r.exp = 0;
            r.level = 1;
            r.spawn_x = 0;
            r.spawn_y = 0;
            r.is_unlocked = false;
            out.push_back(std::move(r));
        }
        return out;
    }();
    return list;
}

std::vector<PetRecord> PetdexController::visibleList(const std::vector<PetRecord>& pets, Filter filter) {
    std::vector<PetRecord> out;
    for (const auto* list : {&pets, &placeholders()})
        for (const PetRecord& p : *list)
            if (passes(p, filter))
                out.push_back(p);
    std::stable_partition(out.begin(), out.end(), [](const PetRecord& p) { return p.is_unlocked; });
    return out;
}

QString PetdexController::pictureOf(const PetRecord& pet) {
    // Unknown keys and stages fall back to a known picture inside both path rules.
    return pet.is_unlocked ? petImagePath(pet.key, pet.stage) : silhouetteImagePath(pet.key);
}

QString PetdexController::elementLine(const PetRecord& pet) {
    if (!pet.is_unlocked)
        return pet.element;
    return pet.element + QStringLiteral(" · ") + pet.stage + QStringLiteral("阶段成长");
}

PetdexController::Detail PetdexController::detailOf(const PetRecord& pet, std::optional<qint64> displayId) {
    Detail d;
    d.record = pet;
    d.locked = !pet.is_unlocked;
    d.notOpen = pet.id < 0;
    d.isDisplay = displayId && *displayId == pet.id;
    d.pictureOf = pictureOf(pet);
    d.elementLine = elementLine(pet);
    // A damaged row (negative level or experience) shows clamped figures; level 0 is every egg's level.
    const qint64 level = std::max<qint64>(pet.level, 0);
    const qint64 exp = std::max<qint64>(pet.exp, 0);
    const qint64 need = requiredExpForLevel(level);
    if (d.notOpen)
        d.progressText = QStringLiteral("该宠物暂未开放，敬请期待。");
    else if (d.locked)
        d.progressText = QStringLiteral("解锁后可查看成长进度。");
    else
        d.progressText = QStringLiteral("再获得 %1 经验值将升级为第%2级。")
                             .arg(std::max<qint64>(need - exp, 0))
                             .arg(level + 1);
    if (!d.locked && need > 0)
        d.progressPercent = std::clamp(double(exp) / double(need) * 100.0, 0.0, 100.0);
    if (d.notOpen)
        d.buttonLabel = QStringLiteral("暂未开放");
    else if (d.locked)
        d.buttonLabel = QStringLiteral("解锁后可设为展示宠物");
    else if (d.isDisplay)
        d.buttonLabel = QStringLiteral("当前展示宠物");
    else
        d.buttonLabel = QStringLiteral("设为展示宠物");
    d.buttonEnabled = !d.locked;
    return d;
}

void PetdexController::load() {
    m_access.run(
        this,
        [](DomainContext& ctx) {
            LoadResult r;
            r.pets = listAllPets(ctx);
            r.display = getDisplayPet(ctx);
            return r;
        },
        [this](LoadResult r) {
            m_displayId = r.display ? std::optional<qint64>(r.display->id) : std::nullopt;
            m_selected.reset();
            if (r.display) {
                m_selected = r.display->id;
            } else {
                const auto unlocked = std::find_if(r.pets.begin(), r.pets.end(),
                                                   [](const PetRecord& p) { return p.is_unlocked; });
                if (unlocked != r.pets.end())
                    m_selected = unlocked->id;
                else if (!r.pets.empty())
                    m_selected = r.pets.front().id;
            }
            m_pets = std::move(r.pets);
            recompute();
        },
        [](const QString& error) {
            qCWarning(lcUi).noquote() << "Failed to load pets for PetDex:" << error;
        });
}

void PetdexController::setFilter(Filter filter) {
    if (filter == m_filter)
        return;
    m_filter = filter;
    recompute();
}

void PetdexController::select(qint64 id) {
    m_selected = id;
    recompute();
}

void PetdexController::recompute() {
    m_visible = visibleList(m_pets, m_filter);
    // An empty list clears the selection; a selection outside the list moves to its first record.
    if (m_visible.empty())
        m_selected.reset();
    else if (!m_selected || std::none_of(m_visible.begin(), m_visible.end(),
                                         [&](const PetRecord& p) { return p.id == *m_selected; }))
        m_selected = m_visible.front().id;
    Q_EMIT changed();
}

std::optional<PetdexController::Detail> PetdexController::shown() const {
    if (m_visible.empty())
        return std::nullopt;
    const auto it = std::find_if(m_visible.begin(), m_visible.end(),
                                 [&](const PetRecord& p) { return m_selected && p.id == *m_selected; });
    return detailOf(it != m_visible.end() ? *it : m_visible.front(), m_displayId);
}

void PetdexController::setShownAsDisplay() {
    const auto detail = shown();
    if (!detail || detail->locked)
        return;
    m_access.run(
        this, [id = detail->record.id](DomainContext& ctx) { chooseDisplayPet(ctx, id); }, [this] { load(); },
        [this](const QString& error) {
            qCWarning(lcUi).noquote() << "Choosing the display pet failed:" << error;
            load();
        });
}

} // namespace rz
