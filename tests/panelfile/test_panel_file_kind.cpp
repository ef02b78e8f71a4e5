/*
 * Checks how panel file kinds are looked up by file name, index and two-letter code, and that each
 * kind's table entry agrees with all three lookups. An empty optional is the answer for input that
 * matches no kind.
 */
#include "panelfile/panel_file_kind.h"

#include <gtest/gtest.h>

namespace frameloom {
namespace {

TEST(PanelFileKindTest, ExtensionsAreComparedWithoutCaseOnTheFileNameOnly)
{
    struct Case {
        const char* name;
        std::optional<PanelFileKind> kind;
    };
    // Only the last extension of the last path component counts: "folder.qpa/name" and "a.qpa.tmp"
    // give no kind, while ".qpa" with nothing before the dot does.
    const Case cases[] = {
        {"a.qpa", PanelFileKind::LargeAnimation},
        {"/tmp/A.QpB", PanelFileKind::SmallAnimation},
        {"still.qpl", PanelFileKind::LargeStill},
        {"x.y.QPM", PanelFileKind::SmallStill},
        {"pair.qpw", PanelFileKind::Pair},
        {".qpa", PanelFileKind::LargeAnimation},
        {"folder.qpa/name", std::nullopt},
        {"a.qpa.tmp", std::nullopt},
        {"a.qpx", std::nullopt},
        {"a", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PanelFileKindFromFileName(QString::fromUtf8(c.name)), c.kind) << c.name;
}

TEST(PanelFileKindTest, CodesAreCaseSensitiveAndFollowTheIndexOrder)
{
    for (int i = 0; i < kPanelFileKindCount; ++i) {
        const PanelFileKindInfo& info = KindInfo(*PanelFileKindFromIndex(i));
        EXPECT_EQ(static_cast<int>(info.kind), i);
        EXPECT_EQ(PanelFileKindFromCode(QByteArray(info.code)), info.kind);
        // Dropping the dot and the "q" leaves the code, so ".qpa" gives "pa".
        EXPECT_EQ(QByteArray(info.extension).mid(2), QByteArray(info.code));
        EXPECT_EQ(PanelFileKindFromCode(QByteArray(info.code).toUpper()), std::nullopt);
    }
    EXPECT_EQ(PanelFileKindFromIndex(5), std::nullopt);
    EXPECT_EQ(PanelFileKindFromIndex(-1), std::nullopt);
    // The explicit length keeps the zero as a second byte; without it the array would hold just
    // "p".
    EXPECT_EQ(PanelFileKindFromCode(QByteArray("p\0", 2)), std::nullopt);
    EXPECT_EQ(KindInfo(PanelFileKind::LargeStill).sizeLimit, 16384);
    EXPECT_EQ(KindInfo(PanelFileKind::SmallAnimation).sizeLimit, 939008);
    EXPECT_EQ(KindInfo(PanelFileKind::Pair).sizeLimit, kNoSizeLimit);
}

}  // namespace
}  // namespace frameloom
