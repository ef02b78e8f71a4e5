/*
 * Checks how work mode, frame size and file are mapped to one another when panel files are saved
 * and loaded. Saving offers exactly one kind per mode and size, while loading can offer several,
 * with a default suffix. For a chosen file the path is turned into a target of mode and size,
 * first from the code stored at its start and then from its extension, and that target decides how
 * many frames may be loaded.
 */
#include "output/panel_file_filters.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace frameloom {
namespace {

const PanelFileDescriptions kTexts{"All", "Still", "Anim", "Pair"};

QStringList Labels(const FileFilter& f)
{
    QStringList out;
    for (const auto& e : f.entries)
        out << e.label;
    return out;
}

TEST(SaveFilter, KindPerModeAndSize)
{
    struct Case {
        WorkMode mode;
        FrameSize size;
        const char* label;
        const char* suffix;
    };
    // Link mode saves both pictures in one file, so the size makes no difference to its suffix.
    const Case cases[] = {
        {WorkMode::Movie, FrameSize::Large, "Anim(*.qpa)", "qpa"},
        {WorkMode::Movie, FrameSize::Small, "Anim(*.qpb)", "qpb"},
        {WorkMode::Still, FrameSize::Large, "Still(*.qpl)", "qpl"},
        {WorkMode::Still, FrameSize::Small, "Still(*.qpm)", "qpm"},
        {WorkMode::Link, FrameSize::Large, "Pair(*.qpw)", "qpw"},
        {WorkMode::Link, FrameSize::Small, "Pair(*.qpw)", "qpw"},
    };
    for (const Case& c : cases) {
        const auto f = SaveFilterFor(c.mode, c.size, kTexts);
        ASSERT_TRUE(f);
        EXPECT_EQ(Labels(*f), QStringList{c.label});
        EXPECT_EQ(f->defaultSuffix, c.suffix);
    }
    // Without a mode there is no kind to save, so the result is empty instead of a default filter.
    EXPECT_FALSE(SaveFilterFor(WorkMode::None, FrameSize::Large, kTexts));
}

TEST(LoadFilter, RestrictionAndDefaults)
{
    using R = std::optional<FrameSize>;
    struct Case {
        WorkMode mode;
        R restriction;
        QStringList labels;
        const char* suffix;
    };
    // The default suffix follows the mode alone: with the small restriction the Movie filter lists
    // only qpb, yet the suffix stays qpa.
    const Case cases[] = {
        {WorkMode::Movie, FrameSize::Large, {"Anim(*.qpa)"}, "qpa"},
        {WorkMode::Movie, FrameSize::Small, {"Anim(*.qpb)"}, "qpa"},
        {WorkMode::Movie, std::nullopt, {"Anim(*.qpa,*.qpb)"}, "qpa"},
        {WorkMode::Still, FrameSize::Small, {"Still(*.qpm)"}, "qpl"},
        {WorkMode::Still, std::nullopt, {"Still(*.qpl,*.qpm)"}, "qpl"},
        // Link mode offers every kind, its own first.
        {WorkMode::Link,
         FrameSize::Small,
         {"Pair(*.qpw)", "All(*.qpa;*.qpb;*.qpl;*.qpm;*.qpw)", "Anim(*.qpa,*.qpb)", "Still(*.qpl,*.qpm)"},
         "qpw"},
        {WorkMode::None,
         std::nullopt,
         {"All(*.qpa;*.qpb;*.qpl;*.qpm;*.qpw)", "Anim(*.qpa,*.qpb)", "Still(*.qpl,*.qpm)", "Pair(*.qpw)"},
         ""},
    };
    for (const Case& c : cases) {
        const FileFilter f = LoadFilterFor(c.mode, c.restriction, kTexts);
        EXPECT_EQ(Labels(f), c.labels);
        EXPECT_EQ(f.defaultSuffix, c.suffix);
    }
}

TEST(LoadFilter, DialogFormPairsLabelsAndPatterns)
{
    const FileFilter f = LoadFilterFor(WorkMode::Still, std::nullopt, kTexts);
    EXPECT_EQ(ToDialogFilter(f.entries), "Still(*.qpl,*.qpm)|*.qpl;*.qpm");
    const FileFilter all = LoadFilterFor(WorkMode::None, std::nullopt, kTexts);
    // Four entries of label and pattern make eight fields, with seven bars between them.
    EXPECT_EQ(ToDialogFilter(all.entries).count('|'), 7);
}

TEST(PanelFileTarget, ModeAndSizeFromExtension)
{
    EXPECT_EQ(PanelFileTargetFor("/x/a.qpa"), (PanelFileTarget{WorkMode::Movie, FrameSize::Large}));
    EXPECT_EQ(PanelFileTargetFor("b.QPB"), (PanelFileTarget{WorkMode::Movie, FrameSize::Small}));
    EXPECT_EQ(PanelFileTargetFor("c.qpl"), (PanelFileTarget{WorkMode::Still, FrameSize::Large}));
    EXPECT_EQ(PanelFileTargetFor("d.qpm"), (PanelFileTarget{WorkMode::Still, FrameSize::Small}));
    // A pair file holds both sizes; its target names the large one.
    EXPECT_EQ(PanelFileTargetFor("e.qpw"), (PanelFileTarget{WorkMode::Link, FrameSize::Large}));
    EXPECT_FALSE(PanelFileTargetFor("f.png"));
    EXPECT_FALSE(PanelFileTargetFor("noext"));
    // Only the file name counts, so a dot in a folder name is not taken for an extension.
    EXPECT_FALSE(PanelFileTargetFor("dir.qpa/noext"));
}

TEST(LoadLimit, ByFileKindElseCurrentMode)
{
    // No file of these names is created here, so the extension decides. The kind of file outranks
    // the current mode: a qpa allows 60 frames even in Still mode. An unknown extension falls back
    // to the mode, and without a mode the limit is 0.
    EXPECT_EQ(LoadFrameLimit(LoadTargetFor("a.qpa"), WorkMode::Still), 60);
    EXPECT_EQ(LoadFrameLimit(LoadTargetFor("a.qpm"), WorkMode::Movie), 16);
    EXPECT_EQ(LoadFrameLimit(LoadTargetFor("a.qpw"), WorkMode::None), 2);
    EXPECT_EQ(LoadFrameLimit(LoadTargetFor("a.bin"), WorkMode::Movie), 60);
    EXPECT_EQ(LoadFrameLimit(LoadTargetFor("a.bin"), WorkMode::None), 0);
    // Frames already present and frames to load are added: 20 + 50 passes 60, while 10 + 50
    // reaches it exactly and is still allowed.
    EXPECT_TRUE(LoadExceedsLimit(20, 50, 60));
    EXPECT_FALSE(LoadExceedsLimit(10, 50, 60));
    EXPECT_TRUE(LoadExceedsLimit(16, 1, 16));
}

TEST(LoadTarget, StoredCodeOutranksTheName)
{
    QTemporaryDir dir;
    // The file object is destroyed on return, which closes the file and flushes the bytes before a
    // test reads them.
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return dir.filePath(name);
    };
    // The length is given explicitly because the bytes contain a zero, at which a plain C string
    // would end.
    const QString mislabelled = write("x.qpl", QByteArray("pm\0\1", 4));
    EXPECT_EQ(LoadTargetFor(mislabelled), (PanelFileTarget{WorkMode::Still, FrameSize::Small}));
    const QString unnamed = write("y.bin", QByteArray("pa\0\3", 4));
    EXPECT_EQ(LoadTargetFor(unnamed), (PanelFileTarget{WorkMode::Movie, FrameSize::Large}));
    EXPECT_EQ(LoadFrameLimit(LoadTargetFor(unnamed), WorkMode::None), 60);
    const QString capitals = write("z.qpb", QByteArray("PB\0\1", 4));  // no code: the name decides
    EXPECT_EQ(LoadTargetFor(capitals), (PanelFileTarget{WorkMode::Movie, FrameSize::Small}));
    // One character is too short to be a code, so there is no target.
    EXPECT_FALSE(PanelFileTargetForCode("p"));
}

}  // namespace
}  // namespace frameloom
