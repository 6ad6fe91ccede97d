// The save-file seam: a request reaches the installed chooser as given and the previous chooser
// comes back after it; the real dialog (answered by a timer, never by a person) returns the path
// typed into it, or nothing when cancelled.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTimer>

#include <optional>

#include "file_dialog.h"

namespace {

const z210::SaveFileRequest kRequest{QStringLiteral("Сохранить график"), QStringLiteral("trend.png"),
                                     QStringLiteral("PNG (*.png)"), QStringLiteral("png")};

TEST(FileDialog, RequestsReachTheInstalledChooserUntilItGoes) {
    std::vector<z210::SaveFileRequest> outer, inner;
    z210::ScopedSaveFileChooser first([&](const z210::SaveFileRequest& r) {
        outer.push_back(r);
        return QStringLiteral("/a");
    });
    {
        z210::ScopedSaveFileChooser second([&](const z210::SaveFileRequest& r) {
            inner.push_back(r);
            return QStringLiteral("/b");
        });
        EXPECT_EQ(z210::ChooseSaveFile(kRequest), QStringLiteral("/b"));
    }
    EXPECT_EQ(z210::ChooseSaveFile(kRequest), QStringLiteral("/a"));
    ASSERT_EQ(inner.size(), 1u);
    EXPECT_EQ(inner[0].caption, kRequest.caption);
    EXPECT_EQ(inner[0].filter, kRequest.filter);
    EXPECT_EQ(inner[0].suggestedName, kRequest.suggestedName);
    EXPECT_EQ(outer.size(), 1u);
}

TEST(FileDialog, TheRealDialogReturnsTheChosenPathOrNothing) {
    const QString folder = QDir::tempPath();
    for (const bool accept : {true, false}) {
        QString title;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            title = dialog->windowTitle();
            if (!accept) return dialog->reject();
            dialog->setDirectory(folder);
            dialog->selectFile(QStringLiteral("z210_file_dialog_test"));
            static_cast<QDialog*>(dialog)->accept();  // QFileDialog::accept, reached through the base
        });
        const QString chosen = z210::ChooseSaveFile(kRequest);
        EXPECT_EQ(title, kRequest.caption);
        if (accept) {
            EXPECT_EQ(QDir::cleanPath(chosen), QDir::cleanPath(folder + "/z210_file_dialog_test.png"))
                << "with the default suffix";
        } else {
            EXPECT_TRUE(chosen.isEmpty());
        }
    }
}

// A file that is added to (a log) may exist: the dialog does not ask to replace it; one that is
// written anew does.
TEST(FileDialog, OnlyAFileThatIsReplacedAsksForConfirmation) {
    for (const bool appends : {false, true}) {
        std::optional<bool> confirms;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            confirms = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
            dialog->reject();
        });
        z210::SaveFileRequest request = kRequest;
        request.appends = appends;
        EXPECT_TRUE(z210::ChooseSaveFile(request).isEmpty());
        EXPECT_EQ(confirms, std::optional<bool>(!appends)) << appends;
    }
}

}  // namespace
