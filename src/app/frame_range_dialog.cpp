#include "app/frame_range_dialog.h"

#include "app/data_files.h"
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
QImage ButtonGlyph(const char* name)
{
    QImage glyph = GlyphStrip(name);
    return glyph.isNull() ? GlyphStrip(QStringLiteral("abbCutS")) : glyph;
}

PictureButton* MakeButton(QWidget* parent, const char* name)
{
    auto* button = new PictureButton(parent);
    button->setObjectName(name);
    const QImage glyph = ButtonGlyph(name);
    button->SetGlyph(glyph);
    button->SetTransparent(true);
    button->SetShadowColor(QColor(0, 0, 128));
    if (glyph.isNull())
        button->resize(kButtonWidth, kButtonHeight);
    else
        button->resize(button->CellWidth(), glyph.height());
    return button;
}

}  // namespace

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

TFormF::TFormF(QWidget* parent) : QDialog(parent)
{
    setObjectName("FormF");
    // A fixed single border with a close box only.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setFixedSize(kFrameRangeClientWidth, kFrameRangeClientHeight);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(pal);
    setWindowIcon(ApplicationIcon());

    lblStFrame = new QLabel(this);
    lblStFrame->setObjectName("lblStFrame");
    lblStFrame->setGeometry(kStartLeft, kLabelTop, kFieldWidth + 40, 18);
    lblEdFrame = new QLabel(this);
    lblEdFrame->setObjectName("lblEdFrame");
    lblEdFrame->setGeometry(kEndLeft, kLabelTop, kFieldWidth + 40, 18);

    EditStartF = new QLineEdit(this);
    EditStartF->setObjectName("EditStartF");
    EditStartF->setGeometry(kStartLeft, kFieldTop, kFieldWidth, kFieldHeight);
    EditEndF = new QLineEdit(this);
    EditEndF->setObjectName("EditEndF");
    EditEndF->setGeometry(kEndLeft, kFieldTop, kFieldWidth, kFieldHeight);

    abbInsFontALL = MakeButton(this, "abbInsFontALL");
    abbInsFontS = MakeButton(this, "abbInsFontS");
    abbInsFontC = MakeButton(this, "abbInsFontC");
    int width = 0;
    for (PictureButton* button : {abbInsFontALL, abbInsFontS, abbInsFontC})
        width += button->width();
    int left = (kFrameRangeClientWidth - width - 2 * kButtonGap) / 2;
    for (PictureButton* button : {abbInsFontALL, abbInsFontS, abbInsFontC}) {
        button->move(left, kButtonTop);
        left += button->width() + kButtonGap;
    }
    connect(abbInsFontALL, &QAbstractButton::clicked, this, &TFormF::abbInsFontALLClick);
    connect(abbInsFontS, &QAbstractButton::clicked, this, &TFormF::abbInsFontSClick);
    connect(abbInsFontC, &QAbstractButton::clicked, this, &TFormF::abbInsFontCClick);
}

void TFormF::SetTexts(const FrameRangeTexts& texts)
{
    setWindowTitle(texts.title);
    lblStFrame->setText(texts.startLabel);
    lblEdFrame->setText(texts.endLabel);
    abbInsFontALL->setText(texts.allButton);
    abbInsFontS->setText(texts.rangeButton);
    abbInsFontC->setText(texts.cancelButton);
    abbInsFontALL->setToolTip(texts.allHint);
    abbInsFontS->setToolTip(texts.rangeHint);
    abbInsFontC->setToolTip(texts.cancelHint);
}

void TFormF::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TFormF::FormShow()
{
    result = FrameRangeChoice::None;
    openedEnd_ = endFrame;
    EditStartF->setText(QString::number(startFrame));
    EditEndF->setText(QString::number(endFrame));
}

void TFormF::abbInsFontALLClick()
{
    result = FrameRangeChoice::AllFrames;
    done(int(result));
}

void TFormF::abbInsFontSClick()
{
    const FrameRangeCheck check = CheckFrameRange(EditStartF->text(), EditEndF->text(), openedEnd_);
    if (!check.accepted) {
        EditStartF->setFocus();
        return;
    }
    startFrame = check.start;
    endFrame = check.end;
    result = FrameRangeChoice::Range;
    done(int(result));
}

void TFormF::abbInsFontCClick()
{
    result = FrameRangeChoice::Cancel;
    done(int(result));
}

FrameRangeAnswer PresentFrameRangeDialog(QWidget* owner, const FrameRangeRequest& request)
{
    TFormF dialog(owner);
    dialog.SetTexts(ReadFrameRangeTexts(ResolveDataFile(QStringLiteral(".MSG"))));
    dialog.startFrame = request.currentFrame;
    dialog.endFrame = request.frameCount;
    dialog.exec();
    FrameRangeAnswer answer;
    answer.result = FrameRangeResult(int(dialog.result));
    answer.startFrame = dialog.startFrame;
    answer.endFrame = dialog.endFrame;
    return answer;
}

}  // namespace frameloom
