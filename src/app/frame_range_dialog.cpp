/*
 * Asks for a span of frames in a modal dialog and turns the way it was closed into an answer for
 * the caller. PresentFrameRangeDialog must set startFrame, endFrame and endLimit before exec(),
 * because the show event copies them into the fields and fixes the accepted limit in openedEnd_.
 * The button handlers store their choice in result before done() ends the modal loop, and the
 * range handler also writes the checked numbers back. The answer is read from these members, not
 * from the return value of exec().
 */
#include "app/frame_range_dialog.h"

#include "appcore/data_files.h"
#include "ui/artwork.h"
#include "ui/picture_button.h"

#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>

namespace frameloom {

namespace {

enum FormFLayout : int {
    kFieldWidth = 90,
    kFieldHeight = 24,
    kLabelTop = 14,
    kFieldTop = 34,
    kStartLeft = 40,
    kEndLeft = 218,
    kButtonTop = 74,
    kButtonWidth = 100,
    kButtonHeight = 30,
    kButtonGap = 12,
};

// The dialog's buttons wear the plate of the window's accent buttons when
// the artwork has none of their own; they take the size of their cell.
ScaledPicture ButtonGlyph(const char* name)
{
    ScaledPicture glyph = GlyphStripPicture(name);
    return glyph.IsNull() ? GlyphStripPicture(QStringLiteral("abbCutS")) : glyph;
}

PictureButton* MakeButton(QWidget* parent, const char* name)
{
    auto* button = new PictureButton(parent);
    button->setObjectName(name);
    const ScaledPicture glyph = ButtonGlyph(name);
    button->SetGlyph(glyph);
    button->SetTransparent(true);
    button->SetShadowColor(QColor(0, 0, 128));
    if (glyph.IsNull())
        button->resize(kButtonWidth, kButtonHeight);
    else
        button->resize(button->CellWidth(), glyph.Base().height());
    return button;
}

}  // namespace

// Text that toInt cannot parse, such as an empty field or a number too large for int, is refused,
// and the returned start and end stay 0. With count 12, "3" and "12" pass, while "0" and "5" or
// "3" and "13" do not.
FrameRangeCheck CheckFrameRange(const QString& start, const QString& end, int count)
{
    FrameRangeCheck check;
    bool startOk = false;
    bool endOk = false;
    const int s = start.trimmed().toInt(&startOk);
    const int e = end.trimmed().toInt(&endOk);
    if (!startOk || !endOk || s < 1 || e > count)
        return check;
    check = {true, s, e};
    return check;
}

FrameRangeDialog::FrameRangeDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName("FormF");
    // A fixed single border with a close box only.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::CustomizeWindowHint);
    setFixedSize(kFrameRangeClientWidth, kFrameRangeClientHeight);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(pal);
    setWindowIcon(ApplicationIcon());

    startLabel = new QLabel(this);
    startLabel->setObjectName("lblStFrame");
    startLabel->setGeometry(kStartLeft, kLabelTop, kFieldWidth + 40, 18);
    endLabel = new QLabel(this);
    endLabel->setObjectName("lblEdFrame");
    // The labels are 40 wider than their fields; this one runs from 218 to 348, exactly the client
    // width.
    endLabel->setGeometry(kEndLeft, kLabelTop, kFieldWidth + 40, 18);

    startField = new QLineEdit(this);
    startField->setObjectName("EditStartF");
    startField->setGeometry(kStartLeft, kFieldTop, kFieldWidth, kFieldHeight);
    endField = new QLineEdit(this);
    endField->setObjectName("EditEndF");
    endField->setGeometry(kEndLeft, kFieldTop, kFieldWidth, kFieldHeight);

    allFramesButton = MakeButton(this, "abbInsFontALL");
    rangeButton = MakeButton(this, "abbInsFontS");
    cancelButton = MakeButton(this, "abbInsFontC");
    int width = 0;
    for (PictureButton* button : {allFramesButton, rangeButton, cancelButton})
        width += button->width();
    // Centres the row from the real button widths. Three buttons of 100 with two gaps of 12 take
    // 324 of 348, so the row starts at 12 and the buttons stand at 12, 124 and 236.
    int left = (kFrameRangeClientWidth - width - 2 * kButtonGap) / 2;
    for (PictureButton* button : {allFramesButton, rangeButton, cancelButton}) {
        button->move(left, kButtonTop);
        left += button->width() + kButtonGap;
    }
    connect(allFramesButton, &QAbstractButton::clicked, this, &FrameRangeDialog::ChooseAllFrames);
    connect(rangeButton, &QAbstractButton::clicked, this, &FrameRangeDialog::ChooseRange);
    connect(cancelButton, &QAbstractButton::clicked, this, &FrameRangeDialog::Cancel);
}

void FrameRangeDialog::SetTexts(const FrameRangeTexts& texts)
{
    setWindowTitle(texts.title);
    startLabel->setText(texts.startLabel);
    endLabel->setText(texts.endLabel);
    allFramesButton->setText(texts.allButton);
    rangeButton->setText(texts.rangeButton);
    cancelButton->setText(texts.cancelButton);
    allFramesButton->setToolTip(texts.allHint);
    rangeButton->setToolTip(texts.rangeHint);
    cancelButton->setToolTip(texts.cancelHint);
}

void FrameRangeDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window; refilling then would wipe what the user has typed.
    if (!event->spontaneous())
        FillFields();
}

void FrameRangeDialog::FillFields()
{
    result = FrameRangeChoice::None;
    // The limit is kept apart from the proposed end: with 12 frames and a proposed end of 5 the
    // field shows 5, yet 12 is still accepted.
    openedEnd_ = endLimit > 0 ? endLimit : endFrame;
    startField->setText(QString::number(startFrame));
    endField->setText(QString::number(endFrame));
}

void FrameRangeDialog::ChooseAllFrames()
{
    result = FrameRangeChoice::AllFrames;
    done(int(result));
}

void FrameRangeDialog::ChooseRange()
{
    const FrameRangeCheck check = CheckFrameRange(startField->text(), endField->text(), openedEnd_);
    // A refused range keeps the dialog open and leaves startFrame, endFrame and result as they
    // were.
    if (!check.accepted) {
        startField->setFocus();
        return;
    }
    startFrame = check.start;
    endFrame = check.end;
    result = FrameRangeChoice::Range;
    done(int(result));
}

void FrameRangeDialog::Cancel()
{
    result = FrameRangeChoice::Cancel;
    done(int(result));
}

FrameRangeAnswer PresentFrameRangeDialog(QWidget* owner, const FrameRangeRequest& request)
{
    FrameRangeDialog dialog(owner);
    dialog.SetTexts(ReadFrameRangeTexts(ResolveDataFile(QStringLiteral(".MSG"))));
    dialog.startFrame = request.proposedStart > 0 ? request.proposedStart : request.currentFrame;
    dialog.endFrame = request.proposedEnd > 0 ? request.proposedEnd : request.frameCount;
    dialog.endLimit = request.frameCount;
    dialog.exec();
    FrameRangeAnswer answer;
    // The choice crosses over by number, so FrameRangeResult and FrameRangeChoice must keep
    // matching values. The close box bypasses the handlers, which leaves None from FillFields.
    answer.result = FrameRangeResult(int(dialog.result));
    answer.startFrame = dialog.startFrame;
    answer.endFrame = dialog.endFrame;
    return answer;
}

}  // namespace frameloom
