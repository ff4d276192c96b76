#pragma once

#include "persistence/Records.h"

#include <QObject>
#include <QString>
#include <optional>
#include <vector>

namespace rz {

class DataAccess;

// The pet index's state and rules: the user's pets joined with the species that cannot be obtained yet,
// the filter, the selection and the detail of the shown record. No widgets; discarded with the page.
class PetdexController : public QObject {
    Q_OBJECT
public:
    enum class Filter { All, Egg, Owned, Locked };

    // What the detail panel shows for a record.
    struct Detail {
        PetRecord record;
        bool locked = false;
        bool notOpen = false; // a species that cannot be obtained yet
        bool isDisplay = false;
        double progressPercent = 0; // 0 to 100
        QString progressText;
        QString buttonLabel;
        bool buttonEnabled = false;
        QString pictureOf;   // the picture's path
        QString elementLine; // as on the card
    };

    explicit PetdexController(DataAccess& access, QObject* parent = nullptr);

    // Reads the pets and the display pet; on failure the page keeps what it shows.
    void load();
    void setFilter(Filter filter);
    void select(qint64 id);
    // The detail button: makes the shown record the display pet, then loads again either way.
    void setShownAsDisplay();

    Filter filter() const { return m_filter; }
    std::optional<qint64> selectedId() const { return m_selected; }
    std::optional<qint64> displayPetId() const { return m_displayId; }
    const std::vector<PetRecord>& visible() const { return m_visible; }
    std::optional<Detail> shown() const;

    // The species of the catalogue that cannot be obtained yet, in its order.
    static const std::vector<PetRecord>& placeholders();
    // The user's pets (in id order) and the placeholders, filtered, unlocked ones first.
    static std::vector<PetRecord> visibleList(const std::vector<PetRecord>& pets, Filter filter);
    // The card's picture and element line.
    static QString pictureOf(const PetRecord& pet);
    static QString elementLine(const PetRecord& pet);
    static Detail detailOf(const PetRecord& pet, std::optional<qint64> displayId);

Q_SIGNALS:
    // The visible list, the selection or the display pet changed.
    void changed();

private:
    void recompute();

    DataAccess& m_access;
    std::vector<PetRecord> m_pets;
    std::vector<PetRecord> m_visible;
    std::optional<qint64> m_displayId;
    std::optional<qint64> m_selected;
    Filter m_filter = Filter::All;
};

} // namespace rz
