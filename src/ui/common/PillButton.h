#pragma once

#include <QPushButton>

namespace rz {

// A rounded button with its text as its accessible name. Primary is the brand colour, success green,
// secondary a light outline, text a borderless link.
class PillButton : public QPushButton {
    Q_OBJECT
public:
    enum class Kind { Primary, Success, Alert, Secondary, Text };
    PillButton(const QString& text, Kind kind, QWidget* parent = nullptr);

    Kind kind() const { return m_kind; }
    void setKind(Kind kind);
    // A Remix Icon glyph painted before the label in the label's colour ("arrow-left-s-line" on back
    // buttons). An icon set with setIcon() is painted at iconSize() in the same place.
    void setIconName(const QString& name, int size = 20);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The picture before the label, empty when the button has none.
    QPixmap iconPixmap(const QColor& fg) const;
    int iconWidth() const;

    Kind m_kind;
    QString m_iconName;
};

// A square button showing one glyph; the tooltip and the accessible name say what it does.
class IconButton : public QPushButton {
    Q_OBJECT
public:
    IconButton(const QString& iconName, const QString& accessibleName, const QString& tooltip,
               int iconSize = 24, QWidget* parent = nullptr);
    void setBoxSize(int size);
    // A filled button (the lit rail item, the send buttons) in the given colour with a white glyph.
    void setFill(const QColor& fill);
    void setGlyphColor(const QColor& color);
    // A glyph drawn as text ("+", "×") instead of an icon.
    void setTextGlyph(const QString& glyph, int pixelSize);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_icon;
    QString m_textGlyph;
    int m_textSize = 20;
    int m_iconSize;
    int m_box;
    QColor m_fill;
    QColor m_glyph;
};

} // namespace rz
