#pragma once

// The real main window under a scripted modal seam, as every widget test of
// the window builds it: ScriptedWindow for a test of its own, WindowTest as
// the base of a fixture.

#include "app/form1.h"
#include "source/import_rules.h"
#include "support/scripted_modal_seam.h"

#include <QComboBox>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace frameloom::test {

struct ScriptedWindow {
    ScriptedWindow()
    {
        auto scripted = std::make_unique<ScriptedModalSeam>();
        seam = scripted.get();
        form = std::make_unique<TForm1>(std::move(scripted));
    }
    ScriptedModalSeam* seam = nullptr;   // owned by the window
    std::unique_ptr<TForm1> form;
};

// The clock of the import's completion wait: a second passes at every look.
class FixedClock final : public ImportClock {
public:
    qint64 NowSeconds() override { return now++; }
    void Pause() override {}
    qint64 now = 0;
};

// Gives the error and caution texts their own section/key names ("Errors/1",
// "Cautions/4"), so a test can tell from the box which message was shown.
inline void NameMessagesByKey(MessageCatalog& catalog)
{
    for (size_t i = 0; i < catalog.errors.size(); ++i)
        catalog.errors[i] = QString("Errors/%1").arg(i);
    for (size_t i = 0; i < catalog.cautions.size(); ++i)
        catalog.cautions[i] = QString("Cautions/%1").arg(i);
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ScriptedWindow window;
        seam = window.seam;
        form = std::move(window.form);
    }

    // The zoom list of the shipped message file, 100 % selected, whatever
    // message file lies beside the test.
    void UseShippedZoomList()
    {
        form->cbScale->clear();
        form->cbScale->addItems({"400", "200", "100", "50", "25"});
        form->cbScale->setCurrentIndex(2);
    }

    // Texts of every message box shown, in order.
    QStringList Messages() const { return seam->MessageTexts(); }

    ScriptedModalSeam* seam = nullptr;   // owned by the window
    std::unique_ptr<TForm1> form;
};

}  // namespace frameloom::test
