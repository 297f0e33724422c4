// The window as it stands after start-up.

#include "ui/form_look.h"
#include "ui/heating_primary.h"
#include "ui/labeled_edit.h"
#include "ui/string_grid.h"

#include <QAction>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QtTest>
#include <memory>

// init gives each test a newly built window and cleanup destroys it, so no layout or focus state
// carries over between tests.
class main_form_test : public QObject {
    Q_OBJECT

private slots:
    void init() { window_ = std::make_unique<thfp>(); }
    void cleanup() { window_.reset(); }

    // Building a thfp makes the global hfp point at it.
    void the_window_is_the_global_form() {
        QCOMPARE(hfp, window_.get());
        QCOMPARE(window_->windowTitle(), QString("Расчёт отопления (by quorv.zenal)"));
    }

    // Index 8192 is a valid slot in both tables and starts zeroed.
    void globals_start_empty() {
        QCOMPARE(room_count, 0);
        QCOMPARE(pipe_count, 0);
        QVERIFY(source_file_name.empty());
        QVERIFY(rooms[1].name.empty());
        QCOMPARE(rooms[8192].length, 0.0);
        QCOMPARE(pipes[8192].outer_mm, 0);
    }

    // Until shown, the window is fixed at its design size. The central widget is 23 pixels shorter
    // than the window, which leaves that height for the menu bar.
    void the_design_size_is_fixed() {
        QCOMPARE(window_->minimumSize(), QSize(1214, 636));
        QCOMPARE(window_->maximumSize(), QSize(1214, 636));
        QCOMPARE(window_->centralWidget()->size(), QSize(1214, 613));
    }

    // After showing, each design length is multiplied by the screen factor and rounded on its own.
    // For example, f = 1.25 gives qRound(1517.5) = 1518 by 795. The minimum and maximum both equal
    // that size, so the window cannot be resized.
    void the_shown_size_is_scaled_to_the_screen_and_fixed() {
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        const double f = form_scale_factor(*window_);
        const QSize expected(qRound(1214 * f), qRound(636 * f));
        QCOMPARE(window_->minimumSize(), expected);
        QCOMPARE(window_->maximumSize(), expected);
        QCOMPARE(window_->size(), expected);
        QCOMPARE(window_->centralWidget()->height(), qRound(613 * f));
        // The scaled menu bar and central widget must add up to exactly the scaled window height,
        // with no pixel lost to rounding.
        QCOMPARE(window_->menuBar()->height() + window_->centralWidget()->height(), expected.height());
        // Both menus fit on the bar instead of hiding behind its extension.
        QVERIFY(window_->hmm->sizeHint().height() <= window_->hmm->height());
        for (QAction* menu : window_->hmm->actions())
            QVERIFY(window_->hmm->rect().contains(window_->hmm->actionGeometry(menu)));
        // Column widths scale with the same factor: 160 for the name column, 40 for narrow
        // columns, 80 otherwise.
        QCOMPARE(window_->hsg_house->column_width(0), qRound(160 * f));
        QCOMPARE(window_->hsg_house->column_width(2), qRound(40 * f));
        QCOMPARE(window_->hsg_house->column_width(1), qRound(80 * f));
        QCOMPARE(window_->hsg_truba->geometry(),
                 QRect(0, qRound(313 * f), qRound(734 * f), qRound(300 * f)));
        // Every field's label stands 3 pixels above the field, 143 x 16.
        const labeled_edit& field = *window_->hle_rsvo_upd;
        QCOMPARE(field.label()->geometry(), QRect(0, 0, qRound(143 * f), qRound(16 * f)));
        QCOMPARE(field.edit()->geometry(),
                 QRect(0, qRound(16 * f) + qRound(3 * f), qRound(143 * f), qRound(45 * f) - qRound(16 * f) - qRound(3 * f)));
    }

    // Design geometry before any scaling. The pipes grid starts at y 313, where the rooms grid
    // ends, and the group boxes sit in a column at x 742 to its right.
    void components_stand_where_designed() {
        const struct {
            QWidget* widget;
            QRect place;
        } cases[] = {
            {window_->hsg_house, QRect(0, 0, 1214, 313)},   {window_->hsg_truba, QRect(0, 313, 734, 300)},
            {window_->hgb_rows, QRect(742, 321, 464, 55)},  {window_->hgb_ntrop, QRect(742, 385, 464, 68)},
            {window_->hgb_rad, QRect(742, 461, 464, 68)},   {window_->hgb_tp, QRect(742, 537, 464, 68)},
        };
        for (const auto& c : cases)
            QCOMPARE(c.widget->geometry(), c.place);
        // The four row buttons all sit in hgb_rows at 106 by 25 and run left to right in the order
        // up, down, add, remove.
        for (QPushButton* b : {window_->hb_up_, window_->hb_down_, window_->hb_add_, window_->hb_remove_}) {
            QCOMPARE(b->parentWidget(), window_->hgb_rows);
            QCOMPARE(b->size(), QSize(106, 25));
        }
        QVERIFY(window_->hb_up_->x() < window_->hb_down_->x());
        QVERIFY(window_->hb_down_->x() < window_->hb_add_->x());
        QVERIFY(window_->hb_add_->x() < window_->hb_remove_->x());
    }

    void group_and_button_texts() {
        QCOMPARE(window_->hgb_rows->title(), QString("Строку (под курсором):"));
        QCOMPARE(window_->hgb_ntrop->title(), QString("НТРОП:"));
        QCOMPARE(window_->hgb_rad->title(), QString("Радиаторная СВО:"));
        QCOMPARE(window_->hgb_tp->title(), QString("СВО тёплых полов:"));
        QCOMPARE(window_->hb_up_->text(), QString("Вверх"));
        QCOMPARE(window_->hb_down_->text(), QString("Вниз"));
        QCOMPARE(window_->hb_add_->text(), QString("Добавить"));
        QCOMPARE(window_->hb_remove_->text(), QString("Удалить"));
    }

    // Each labeled field lies in its group at 143 by 45, with its label text, default value, a
    // filled grey label background and a white edit base.
    void fields_have_their_labels_and_default_texts() {
        const struct {
            labeled_edit* field;
            QGroupBox* group;
            const char* label;
            const char* text;
        } cases[] = {
            {window_->hle_ntrop_tpod, window_->hgb_ntrop, "Т(подачи):", "90"},
            {window_->hle_ntrop_tobr, window_->hgb_ntrop, "Т(обратки):", "70"},
            {window_->hle_ntrop_tpom, window_->hgb_ntrop, "Т(помещения):", "20"},
            {window_->hle_rsvo_to, window_->hgb_rad, "Т(обратки):", "45"},
            {window_->hle_rsvo_tp, window_->hgb_rad, "Т(подачи):", "55"},
            {window_->hle_rsvo_upd, window_->hgb_rad, "УПД(оптимальная):", "250"},
            {window_->hle_svotp_to, window_->hgb_tp, "Т(обратки):", "45"},
            {window_->hle_svotp_tp, window_->hgb_tp, "Т(подачи):", "55"},
            {window_->hle_svotp_upd, window_->hgb_tp, "УПД(оптимальная):", "100"},
        };
        for (const auto& c : cases) {
            QCOMPARE(c.field->parentWidget(), c.group);
            QCOMPARE(c.field->label_text(), QString(c.label));
            QCOMPARE(c.field->text(), QString(c.text));
            QCOMPARE(c.field->size(), QSize(143, 45));
            QCOMPARE(c.field->label()->palette().color(QPalette::Window), QColor(192, 192, 192));
            QVERIFY(c.field->label()->autoFillBackground());
            QCOMPARE(c.field->edit()->palette().color(QPalette::Base), QColor(Qt::white));
        }
    }

    // Before showing, the rooms grid has only its title row and unscaled widths.
    void rooms_grid_titles_and_widths() {
        const QStringList titles = {
            "Название", "Длина(м)", "кД",       "Ширина(м)", "кШ",       "Высота(м)", "ПОВН(м2)",
            "ДНОП",     "ТПНР",     "ТППР",     "ТВОП",      "ТСОП",     "ТП(Вт)",    "ТМОП(Вт)",
            "ТСВО",     "НК",       "Шаг",      "Расход",    "РасходПК", "РасходЛМ",  "ДТН(мм)",
            "СВФ(м/с)", "УПД(Па/м)", "ДТВО(м)", "ПННТ(кПа)"};
        const string_grid& grid = *window_->hsg_house;
        QCOMPARE(grid.column_count(), 25);
        QCOMPARE(grid.row_count(), 1);
        const QList<int> narrow = {2, 4, 7, 8, 9, 10, 11, 14, 15, 16};
        for (int c = 0; c < 25; ++c) {
            QCOMPARE(grid.cell(c, 0), titles[c]);
            const int width = c == 0 ? 160 : narrow.contains(c) ? 40 : 80;
            QCOMPARE(grid.column_width(c), width);
        }
    }

    void pipes_grid_titles_and_widths() {
        const QStringList titles = {"ДТН(мм)",   "ТСТ(мм)",  "ДТВ(м)",    "ПТВ(м2)", "ЭШТ(м)",
                                    "ОПС(м3/ч)", "СВО(м/с)", "УПД(Па/м)", "ДТВО(м)"};
        const string_grid& grid = *window_->hsg_truba;
        QCOMPARE(grid.column_count(), 9);
        QCOMPARE(grid.row_count(), 1);
        for (int c = 0; c < 9; ++c) {
            QCOMPARE(grid.cell(c, 0), titles[c]);
            QCOMPARE(grid.column_width(c), 80);
        }
    }

    // Only the rooms grid can be edited and have its columns resized. Both grids hide row numbers,
    // select contiguous blocks, draw grid lines and leave Tab to move focus out of the grid.
    void only_the_rooms_grid_is_editable_and_sizable() {
        const string_grid& house = *window_->hsg_house;
        const string_grid& truba = *window_->hsg_truba;
        QVERIFY(house.editable());
        QVERIFY(!truba.editable());
        QCOMPARE(truba.editTriggers(), QAbstractItemView::NoEditTriggers);
        QVERIFY(house.column_sizing());
        QVERIFY(!truba.column_sizing());
        for (const string_grid* grid : {&house, &truba}) {
            QVERIFY(grid->verticalHeader()->isHidden());  // no row numbers
            QVERIFY(!grid->horizontalHeader()->isHidden());
            QCOMPARE(grid->selectionMode(), QAbstractItemView::ContiguousSelection);
            QVERIFY(grid->showGrid());
            QVERIFY(!grid->tabKeyNavigation());
        }
    }

    // Both menus and their five items come in a fixed order, and none of the items has a keyboard
    // shortcut.
    void menus_in_order_without_shortcuts() {
        const QList<QAction*> menus = window_->hmm->actions();
        QCOMPARE(menus.size(), 2);
        QCOMPARE(menus[0]->menu(), window_->hmm_f);
        QCOMPARE(menus[1]->menu(), window_->hmm_calc);
        QCOMPARE(window_->hmm_f->title(), QString("Файл"));
        QCOMPARE(window_->hmm_calc->title(), QString("Расчёт"));
        QCOMPARE(window_->hmm_f->actions(),
                 QList<QAction*>({window_->hmm_fso_, window_->hmm_fss_, window_->hmm_fpo_}));
        QCOMPARE(window_->hmm_calc->actions(),
                 QList<QAction*>({window_->hmm_calc_rsvo_, window_->hmm_calc_svotp_}));
        const QStringList captions = {"Исходный_Открыть", "Исходный_Сохранить", "Справочник_Труб_Открыть",
                                      "Рассчитать_РСВО", "Рассчитать_СВОТП"};
        const QList<QAction*> items = {window_->hmm_fso_, window_->hmm_fss_, window_->hmm_fpo_,
                                       window_->hmm_calc_rsvo_, window_->hmm_calc_svotp_};
        for (int i = 0; i < items.size(); ++i) {
            QCOMPARE(items[i]->text(), captions[i]);
            QVERIFY(items[i]->shortcut().isEmpty());
        }
    }

    void dialogs_keep_default_titles_and_no_path() {
        QCOMPARE(window_->hhod.title(), std::string("Open existing file"));
        QCOMPARE(window_->hpod.title(), std::string("Open existing file"));
        QCOMPARE(window_->hhsd.title(), std::string("Save file as"));
        QCOMPARE(window_->hhod.kind(), file_dialog_kind::open);
        QCOMPARE(window_->hhsd.kind(), file_dialog_kind::save);
        QCOMPARE(window_->hpod.kind(), file_dialog_kind::open);
        QVERIFY(window_->hpod.file_name().empty());
    }

    // The requested font is Ubuntu Mono at 15 pixels, fixed pitch. Equal advances for 'i' and 'W'
    // show that whatever font is actually used is monospaced.
    void font_colours_and_icon() {
        const QFont font = window_->font();
        QCOMPARE(font.families().value(0), QString("Ubuntu Mono"));
        QCOMPARE(font.pixelSize(), 15);
        QVERIFY(font.fixedPitch());
        const QFontMetrics metrics(font);  // the fallback too has a fixed pitch
        QCOMPARE(metrics.horizontalAdvance('i'), metrics.horizontalAdvance('W'));
        QCOMPARE(window_->palette().color(QPalette::Window), QColor(192, 192, 192));
        QCOMPARE(window_->hb_up_->palette().color(QPalette::ButtonText), QColor(0, 0, 128));
        // Every component uses the form's font, the grids' titles and the menus too.
        const QString family = QFontInfo(font).family();
        const QList<QWidget*> parts = {window_->hsg_house, window_->hsg_house->horizontalHeader(),
                                       window_->hsg_truba->horizontalHeader(), window_->hmm, window_->hmm_f,
                                       window_->hmm_calc, window_->hgb_rad, window_->hle_rsvo_to->label(),
                                       window_->hb_up_};
        for (QWidget* part : parts) {
            QCOMPARE(QFontInfo(part->font()).family(), family);
            QCOMPARE(part->font().pixelSize(), 15);
        }
        // The window icon must provide square images of 16, 32 and 48 pixels.
        const QList<QSize> sizes = window_->windowIcon().availableSizes();
        for (int side : {16, 32, 48})
            QVERIFY(sizes.contains(QSize(side, side)));
    }

    // From each widget the loop follows the focus chain, skipping widgets with Qt::NoFocus such as
    // labels and group boxes. The first focusable widget reached must be the next one listed, and
    // a failure reports the index it follows.
    void tab_order_runs_through_the_groups_then_the_grids() {
        const QList<QWidget*> order = {
            window_->hb_up_,          window_->hb_down_,       window_->hb_add_,
            window_->hb_remove_,      window_->hle_ntrop_tpod->edit(), window_->hle_ntrop_tobr->edit(),
            window_->hle_ntrop_tpom->edit(), window_->hle_rsvo_to->edit(), window_->hle_rsvo_tp->edit(),
            window_->hle_rsvo_upd->edit(),   window_->hle_svotp_to->edit(), window_->hle_svotp_tp->edit(),
            window_->hle_svotp_upd->edit(),  window_->hsg_house,     window_->hsg_truba};
        for (int i = 0; i + 1 < order.size(); ++i) {
            QWidget* next = order[i]->nextInFocusChain();
            while (next != order[i + 1] && next->focusPolicy() == Qt::NoFocus)
                next = next->nextInFocusChain();
            QVERIFY2(next == order[i + 1], qPrintable(QString("after %1").arg(i)));
        }
    }

private:
    std::unique_ptr<thfp> window_;
};

QTEST_MAIN(main_form_test)
#include "main_form_test.moc"
