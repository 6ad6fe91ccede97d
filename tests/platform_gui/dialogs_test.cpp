// The dialog seam: requests reach the installed handler as given, and the real message box
// (answered by a timer, never by a person) shows the styled dialog's buttons and returns the answer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "dialogs.h"

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// One button, kButtonOk, with "Принято" as its caption. Both tests use this request, so the
// handler and the real box can be compared on the same texts.
z210::MessageRequest ErrorRequest() {
    return {U("Сообщение TMainThread::Execute()!!!"), z210::DialogKind::Error, z210::kButtonOk, {U("Принято")},
            U("Принято неправильное кол-во данных с модуля!")};
}

TEST(Dialogs, StyledMessagesReachTheSeamWithOneCaptionPerButton) {
    std::vector<z210::DialogRequest> seen;
    // For its scope the handler takes every request in place of a window, recording it and
    // answering Ok.
    z210::ScopedDialogHandler handler([&](const z210::DialogRequest& r) {
        seen.push_back(r);
        return z210::kButtonOk;
    });
    // The layout argument must reach the handler unchanged, alongside the kind, caption and
    // per-button captions.
    EXPECT_EQ(z210::ShowStyledMessage(ErrorRequest(), z210::ButtonLayout::Centred), z210::kButtonOk);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].styled);
    EXPECT_EQ(seen[0].layout, z210::ButtonLayout::Centred);
    EXPECT_EQ(seen[0].kind, z210::DialogKind::Error);
    EXPECT_EQ(seen[0].captions.at(z210::kButtonOk), U("Принято"));
    EXPECT_EQ(seen[0].caption, U("Сообщение TMainThread::Execute()!!!"));
}

TEST(Dialogs, TheRealStyledDialogShowsItsButtonAndReturnsTheAnswer) {
    QString shownButton, shownCaption;
    // ShowStyledMessage blocks in the box's event loop, so this zero-delay timer fires while the
    // box is open. It finds the box as the active modal widget and clicks its only button; a
    // failed ASSERT here only leaves the lambda.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shownCaption = box->windowTitle();
        ASSERT_EQ(box->buttons().size(), 1);
        shownButton = box->buttons().front()->text();
        box->buttons().front()->click();
    });
    // No handler is installed here, so the real box is shown with the default layout.
    EXPECT_EQ(z210::ShowStyledMessage(ErrorRequest()), z210::kButtonOk);
    EXPECT_EQ(shownButton, U("Принято"));
    EXPECT_EQ(shownCaption, U("Сообщение TMainThread::Execute()!!!"));
}

}  // namespace
