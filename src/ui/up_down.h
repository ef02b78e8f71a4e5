#pragma once

// UpDown: the small spinner beside a number field. It holds a position in
// [Minimum, Maximum]; its arrows step the position and report the direction.
// With a buddy field it writes the new position into the field's text, as
// the platform's associated spinner does; the field's own change handler
// then runs as if the user had typed it. The spinner never reads the field:
// the field's handlers move the position when the user types.

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace frameloom {

class UpDown : public QWidget {
    Q_OBJECT
public:
    explicit UpDown(QWidget* parent = nullptr);

    [[nodiscard]] int Minimum() const { return min_; }
    [[nodiscard]] int Maximum() const { return max_; }
    [[nodiscard]] int Position() const { return position_; }
    // Setting the range clamps the position into it.
    void SetMinimum(int value);
    void SetMaximum(int value);
    void SetRange(int minimum, int maximum);
    // Clamped into the range; emits positionChanged when it changes. With a
    // buddy, the buddy's text becomes the position.
    void SetPosition(int value);
    // How far one arrow click moves the position (1 unless set).
    void SetStep(int step) { step_ = step > 0 ? step : 1; }
    [[nodiscard]] int Step() const { return step_; }

    // Null for none. The buddy is not owned. Setting a buddy does not change
    // its text. A click on an arrow leaves the keyboard in the buddy when
    // it has it.
    void SetBuddy(QLineEdit* buddy);
    [[nodiscard]] QLineEdit* Buddy() const { return buddy_; }

signals:
    // After an arrow click: up is true for the upper arrow. Position and the
    // buddy text are already updated.
    void clicked(bool up);
    void positionChanged(int position);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void step(bool up);

    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
    int step_ = 1;
    QLineEdit* buddy_ = nullptr;
    QToolButton* upButton_ = nullptr;
    QToolButton* downButton_ = nullptr;
};

}  // namespace frameloom
