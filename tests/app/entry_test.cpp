/*
 * Tests RunEntry, which takes a screen size and the program body and returns 0 in every case
 * shown. The body runs only on a screen of at least 1280x768; otherwise a single OK-only error
 * dialog is shown in its place. An exception escaping the body is shown in a dialog, and the entry
 * also sets the application's name, desktop file name, version and window icon. A
 * ScopedDialogHandler records each dialog request and answers OK, so no dialog waits for a user.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include <stdexcept>
#include <vector>

#include "dialogs.h"
#include "entry.h"
#include "program_identity.h"

namespace {

TEST(Entry, RefusesScreensBelow1280x768WithItsMessage) {
    struct Case {
        QSize screen;
        bool runs;
    };
    // One pixel short in either dimension is refused.
    const Case cases[] = {{{1280, 768}, true}, {{1920, 1080}, true}, {{1280, 767}, false}, {{1279, 768}, false},
                          {{800, 800}, false}};
    for (const Case& c : cases) {
        std::vector<z210::DialogRequest> dialogs;
        z210::ScopedDialogHandler handler([&](const z210::DialogRequest& r) {
            dialogs.push_back(r);
            return z210::kButtonOk;
        });
        bool ran = false;
        EXPECT_EQ(z210::RunEntry(c.screen, [&] { ran = true; }), 0);
        EXPECT_EQ(ran, c.runs) << c.screen.width() << "x" << c.screen.height();
        // ScreenLargeEnough gives the same answer RunEntry acted on.
        EXPECT_EQ(z210::ScreenLargeEnough(c.screen), c.runs);
        if (c.runs) {
            EXPECT_TRUE(dialogs.empty());
        } else {
            ASSERT_EQ(dialogs.size(), 1u);
            EXPECT_EQ(dialogs[0].caption, QString::fromUtf8("Ошибка!!!"));
            EXPECT_EQ(dialogs[0].text, QString::fromUtf8("Разрешение монитора должно быть не ниже 1280x768!"));
            EXPECT_EQ(dialogs[0].kind, z210::DialogKind::None);
            EXPECT_EQ(dialogs[0].buttons, unsigned{z210::kButtonOk});
        }
    }
}

TEST(Entry, ShowsAnEscapedExceptionAndEndsNormally) {
    std::vector<z210::DialogRequest> dialogs;
    z210::ScopedDialogHandler handler([&](const z210::DialogRequest& r) {
        dialogs.push_back(r);
        return z210::kButtonOk;
    });
    // A std::exception shows its message; a thrown int shows an empty text.
    EXPECT_EQ(z210::RunEntry({1920, 1080}, [] { throw std::runtime_error("сбой"); }), 0);
    EXPECT_EQ(z210::RunEntry({1920, 1080}, [] { throw 42; }), 0);
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[0].text, QString::fromUtf8("сбой"));
    EXPECT_TRUE(dialogs[1].text.isEmpty());
}

// Every window of the program carries the icon rendered from app/icon/z210_metr.svg, in each
// size the build renders, and the desktop finds the program's entry by its identifier.
TEST(Entry, GivesTheProgramItsNameIconAndDesktopEntry) {
    // Clears the icon first, so the checks below show that RunEntry set it.
    QApplication::setWindowIcon(QIcon());
    EXPECT_EQ(z210::RunEntry({1920, 1080}, [] {}), 0);
    EXPECT_EQ(QApplication::applicationName(), QStringLiteral("Z210_Metr"));
    EXPECT_EQ(QApplication::desktopFileName(), QStringLiteral("org.z210.z210_metr"));
    EXPECT_FALSE(QApplication::applicationVersion().isEmpty());
    const QIcon icon = QApplication::windowIcon();
    for (const int size : z210::kIconSizes) {
        EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size))) << size;
        const QImage image = icon.pixmap(QSize(size, size)).toImage();
        ASSERT_EQ(image.size(), QSize(size, size)) << size;
        // A transparent corner and an opaque middle check that the image was rendered at that
        // size.
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "corner of " << size;
        EXPECT_EQ(qAlpha(image.pixel(size / 2, size / 2)), 255) << "middle of " << size;
    }
}

}  // namespace
