#pragma once

#include <QWidget>

class QPainter;

namespace rz {

// Pictures for the emoji the windows show ("🥚", "🎉", "⚡"). No colour emoji face is bundled, so they
// are drawn; the emoji itself stays the accessible name.
enum class Emoji { Egg, PartyPopper, Bolt };

// The emoji's character, for accessible names and plain-text places.
QString emojiText(Emoji emoji);
// Draws the emoji into a square box (a round backdrop in its soft colour, then the picture).
void paintEmoji(QPainter& painter, const QRectF& box, Emoji emoji, bool backdrop = true);

// A fixed-size square widget showing one emoji picture.
class EmojiPicture : public QWidget {
public:
    EmojiPicture(Emoji emoji, int size, QWidget* parent = nullptr, bool backdrop = true);
    Emoji emoji() const { return m_emoji; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Emoji m_emoji;
    bool m_backdrop;
};

} // namespace rz
