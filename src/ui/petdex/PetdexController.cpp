/*
 * Holds the state behind the pet catalogue: the loaded records, the filter, the selection and the
 * display pet's id. A successful load, a changed filter and a new selection each end in recompute,
 * which rebuilds the visible list, repairs the selection and emits changed. A view then asks shown
 * for the details to display, worked out afresh from that state. Choosing a display pet writes
 * through the data access and then reloads, so the state follows what is stored.
 */
#include "ui/petdex/PetdexController.h"

#include "core/Log.h"
#include "core/UiLanguage.h"
#include "domain/DataAccess.h"
#include "domain/PetGrowth.h"
#include "domain/SpeciesCatalog.h"

#include <algorithm>

namespace rz {

namespace {

// Carries both reads from the job to its callback, so the list and the display pet are applied
// together.
struct LoadResult {
    std::vector<PetRecord> pets;
    std::optional<PetRecord> display;
};

// An egg that is still locked fails Egg and passes Locked.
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

// No pets are loaded yet, so until load succeeds the list can contain only placeholders.
PetdexController::PetdexController(DataAccess& access, QObject* parent) : QObject(parent), m_access(access) {
    recompute();
}

// Makes locked records for the species that cannot be obtained, numbered -1, -2 and so on in
// catalogue order. detailOf recognises them by the negative id. The list is built on the first
// call and shared afterwards.
const std::vector<PetRecord>& PetdexController::placeholders() {
    static const std::vector<PetRecord> list = [] {
        std::vector<PetRecord> out;
        for (const Species& species : speciesCatalog()) {
            if (species.obtainable)
                continue;
            PetRecord r;
            // Negative ids, so they can never be unlocked.
            r.id = -qint64(out.size() + 1);
            r.name = species.nameText();
            r.key = species.keyText();
            r.element = species.elementText();
            r.description = species.descriptionText();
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
    // Unlocked pets move to the front and both groups keep their order: locked A, unlocked B,
    // locked C, unlocked D becomes B, D, A, C, followed by the placeholders.
    std::stable_partition(out.begin(), out.end(), [](const PetRecord& p) { return p.is_unlocked; });
    return out;
}

QString PetdexController::pictureOf(const PetRecord& pet) {
    // Unknown keys and stages fall back to a known picture inside both path rules.
    return pet.is_unlocked ? petImagePath(pet.key, pet.stage) : silhouetteImagePath(pet.key);
}

QString PetdexController::elementLine(const PetRecord& pet) {
    const QString element = shownPetElement(pet.key, pet.element);
    if (!pet.is_unlocked)
        return element;
    return tr("%1 · %2阶段成长").arg(element, shownStage(pet.stage));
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
    // Placeholders are locked too, so notOpen has to be tested first, here and for the button
    // label.
    if (d.notOpen)
        d.progressText = tr("该宠物暂未开放，敬请期待。");
    else if (d.locked)
        d.progressText = tr("解锁后可查看成长进度。");
    else
        d.progressText =
            tr("再获得 %1 经验值将升级为第%2级。").arg(std::max<qint64>(need - exp, 0)).arg(level + 1);
    // The check on need prevents a division by zero. With need 100, an exp of 30 gives 30 % and 70
    // still to gain; an exp of 130 is held at 100 % and 0.
    if (!d.locked && need > 0)
        d.progressPercent = std::clamp(double(exp) / double(need) * 100.0, 0.0, 100.0);
    if (d.notOpen)
        d.buttonLabel = tr("暂未开放");
    else if (d.locked)
        d.buttonLabel = tr("解锁后可设为展示宠物");
    else if (d.isDisplay)
        d.buttonLabel = tr("当前展示宠物");
    else
        d.buttonLabel = tr("设为展示宠物");
    d.buttonEnabled = !d.locked;
    return d;
}

// A failed load is only logged, so the earlier list and selection stay as they were.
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
            // The earlier selection is dropped on each load: the display pet comes first, then the
            // first unlocked pet, then the first record. recompute may still move it if the filter
            // hides that pet.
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

// An id outside the visible list does not last: recompute replaces it with the first visible
// record.
void PetdexController::select(qint64 id) {
    m_selected = id;
    recompute();
}

// Has to follow every change to the pets, the filter or the selection, because shown reads the
// list cached here.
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

// The locked test also stops placeholders, so a negative id is not passed to chooseDisplayPet.
// Success and failure both reload, which puts the selection back on the stored display pet.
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
