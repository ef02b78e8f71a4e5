#pragma once

// BevelPanel: a plain coloured container with an optional one-pixel bevel
// and a caption, as the main window's panels and caption strips are. Its
// caption is the `text` property, like every captioned control, so the
// message catalogue can set it by object name.

#include <QColor>
#include <QWidget>

namespace frameloom {

enum class PanelBevel : int {
    None = 0,     // flat
    Lowered = 1,  // one-pixel sunken edge
    Raised = 2,   // one-pixel raised edge
};

class BevelPanel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
public:
    explicit BevelPanel(QWidget* parent = nullptr);

    [[nodiscard]] QString text() const { return caption_; }
    void setText(const QString& caption);

    void SetColor(const QColor& colour);
    [[nodiscard]] QColor Color() const { return colour_; }
    void SetFontColor(const QColor& colour);
    [[nodiscard]] QColor FontColor() const { return fontColor_; }
    void SetBevel(PanelBevel bevel);
    // Horizontal placement of the caption (Qt::AlignLeft, AlignHCenter, ...).
    void SetCaptionAlignment(Qt::Alignment alignment);

    // A panel whose input is off passes no mouse input to its controls, but,
    // unlike setEnabled(false), leaves their own enabled states (and so their
    // drawing) alone: a disabled selector can still show which of its
    // buttons is the current one.
    void SetInputEnabled(bool on);
    [[nodiscard]] bool InputEnabled() const { return inputEnabled_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
    QColor colour_ = QColor(148, 155, 161);
    QColor fontColor_ = QColor(0, 0, 0);
    PanelBevel bevel_ = PanelBevel::None;
    Qt::Alignment alignment_ = Qt::AlignCenter;
    bool inputEnabled_ = true;
};

}  // namespace frameloom
