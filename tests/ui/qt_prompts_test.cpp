// The real message box and error dialog, answered by a timer as a user
// would: they carry the main window's caption and the message, and the
// error dialog tells which button the user pressed.

#include "ui/heating_primary.h"
#include "ui/qt_prompts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>
#include <functional>

namespace {

struct seen_box {
    QString title;
    QString text;
    QStringList buttons;
};

// Waits for the next message box, notes what it shows and lets `answer`
// close it.
void answer_next_box(seen_box& seen, std::function<void(QMessageBox&)> answer) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, &seen, answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        seen.title = box->windowTitle();
        seen.text = box->text();
        for (QAbstractButton* button : box->buttons())
            seen.buttons << button->text();
        answer(*box);
    });
    poll->start(10);
}

QAbstractButton* button_named(QMessageBox& box, const QString& text) {
    for (QAbstractButton* button : box.buttons())
        if (button->text() == text)
            return button;
    return nullptr;
}

}  // namespace

class qt_prompts_test : public QObject {
    Q_OBJECT

private slots:
    void the_message_box_carries_the_window_caption() {
        const thfp window;
        qt_prompts prompts;
        seen_box seen;
        answer_next_box(seen, [](QMessageBox& box) { box.accept(); });
        prompts.show_message("Завершено успешно!");
        QCOMPARE(seen.title, window.windowTitle());
        QCOMPARE(seen.title, QString("Расчёт отопления (by quorv.zenal)"));
        QCOMPARE(seen.text, QString("Завершено успешно!"));
    }

    void the_error_dialog_carries_the_caption_and_tells_the_answer_data() {
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<bool>("goes_on");
        QTest::newRow("continue") << "Continue" << true;
        QTest::newRow("end program") << "End program" << false;
    }

    void the_error_dialog_carries_the_caption_and_tells_the_answer() {
        QFETCH(QString, pressed);
        QFETCH(bool, goes_on);
        const thfp window;
        qt_prompts prompts;
        seen_box seen;
        answer_next_box(seen, [pressed](QMessageBox& box) {
            if (QAbstractButton* button = button_named(box, pressed))
                button->click();
            else
                box.done(-1);  // shows up as a missing button below
        });
        QCOMPARE(prompts.show_error("File not found"), goes_on);
        QCOMPARE(seen.title, window.windowTitle());
        QCOMPARE(seen.text, QString("File not found"));
        QCOMPARE(seen.buttons, QStringList({"Continue", "End program"}));
    }
};

QTEST_MAIN(qt_prompts_test)
#include "qt_prompts_test.moc"
