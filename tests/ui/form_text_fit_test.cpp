// Every text of the form is whole: the labels, group titles, button texts
// and column titles fit their places in the font the window really uses,
// which is the bundled Ubuntu Mono whatever fonts the machine has.

#include "ui/form_look.h"
#include "ui/heating_primary.h"
#include "ui/labeled_edit.h"
#include "ui/string_grid.h"

#include <QFontInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QtTest>
#include <algorithm>

namespace {

QString place_of(const QWidget& widget) { return widget.objectName(); }

// A field's label is cut when its text needs more than the label's size.
void check_labels(const thfp& window, QStringList& cut) {
    for (const labeled_edit* field : window.findChildren<labeled_edit*>()) {
        const QLabel& label = *field->label();
        const QSize needed = label.sizeHint();
        if (needed.width() > label.width() || needed.height() > label.height())
            cut << QString("label of %1 \"%2\": needs %3x%4, has %5x%6")
                       .arg(place_of(*field), label.text())
                       .arg(needed.width())
                       .arg(needed.height())
                       .arg(label.width())
                       .arg(label.height());
    }
}

// A group's title runs along its top edge: the group is wide enough for it
// and it stays clear of the components standing below it.
void check_group_titles(const thfp& window, QStringList& cut) {
    for (const QGroupBox* group : window.findChildren<QGroupBox*>()) {
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.textAlignment = group->alignment();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        option.lineWidth = 1;
        const QRect title =
            group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
        int top_of_content = group->height();
        for (const QWidget* child : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            top_of_content = std::min(top_of_content, child->y());
        const int needed = group->minimumSizeHint().width();
        if (needed > group->width() || title.isEmpty() || title.bottom() >= top_of_content)
            cut << QString("title of %1 \"%2\": needs %3 of %4, reaches down to %5 over content at %6")
                       .arg(place_of(*group), group->title())
                       .arg(needed)
                       .arg(group->width())
                       .arg(title.bottom())
                       .arg(top_of_content);
    }
}

// A button's text is drawn inside its frame.
void check_buttons(const thfp& window, QStringList& cut) {
    for (const QPushButton* button : window.findChildren<QPushButton*>()) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QRect inside = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        const QSize needed = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
        if (needed.width() > inside.width() || needed.height() > inside.height())
            cut << QString("button %1 \"%2\": needs %3x%4, has %5x%6")
                       .arg(place_of(*button), button->text())
                       .arg(needed.width())
                       .arg(needed.height())
                       .arg(inside.width())
                       .arg(inside.height());
    }
}

// The header section of a column, with its style's margins, against the
// column's width.
void check_column_titles(const string_grid& grid, QStringList& cut) {
    const QHeaderView& titles = *grid.horizontalHeader();
    for (int c = 0; c < grid.column_count(); ++c) {
        const int needed = titles.sectionSizeHint(c);
        if (needed > grid.column_width(c))
            cut << QString("title of %1 column %2 \"%3\": needs %4, has %5")
                       .arg(place_of(grid))
                       .arg(c)
                       .arg(grid.cell(c, 0))
                       .arg(needed)
                       .arg(grid.column_width(c));
    }
}

// Values as rooms typically hold them, in the narrow columns of the rooms
// grid.
const struct {
    int column;
    const char* value;
} typical_narrow_values[] = {
    {2, "2"}, {4, "1"}, {7, "1.15"}, {10, "22.5"}, {11, "-26"}, {14, "3"}, {15, "12"}, {16, "12.6"},
};

// A cell's text against its column, the delegate's margins and the grid line
// counted: the values go into a data row of their own.
void check_typical_values(string_grid& grid, QStringList& cut) {
    grid.set_row_count(2);
    for (const auto& typical : typical_narrow_values)
        grid.set_cell(typical.column, 1, typical.value);
    const QAbstractItemView& view = grid;
    for (const auto& typical : typical_narrow_values) {
        const int needed = view.sizeHintForColumn(typical.column);
        if (needed > grid.column_width(typical.column))
            cut << QString("value \"%1\" in %2 column %3: needs %4, has %5")
                       .arg(typical.value, place_of(grid))
                       .arg(typical.column)
                       .arg(needed)
                       .arg(grid.column_width(typical.column));
    }
}

QStringList cut_texts(thfp& window) {
    QStringList cut;
    check_labels(window, cut);
    check_group_titles(window, cut);
    check_buttons(window, cut);
    check_column_titles(*window.hsg_house, cut);
    check_column_titles(*window.hsg_truba, cut);
    check_typical_values(*window.hsg_house, cut);
    return cut;
}

// Lists every cut text, so that one run shows them all.
void verify_whole(thfp& window) {
    const QStringList cut = cut_texts(window);
    for (const QString& text : cut)
        qWarning().noquote() << text;
    QVERIFY2(cut.isEmpty(), qPrintable(QString("%1 texts are cut").arg(cut.size())));
}

}  // namespace

class form_text_fit_test : public QObject {
    Q_OBJECT

private slots:
    void the_window_resolves_the_bundled_font() {
        const thfp window;
        const QList<const QWidget*> parts = {&window,
                                             window.hsg_house->horizontalHeader(),
                                             window.hsg_truba->horizontalHeader(),
                                             window.hsg_house,
                                             window.hgb_rad,
                                             window.hle_rsvo_upd->label(),
                                             window.hb_add_};
        for (const QWidget* part : parts)
            QCOMPARE(QFontInfo(part->font()).family(), QString("Ubuntu Mono"));
    }

    void every_text_is_whole_on_the_screen() {
        thfp window;
        // The first show scales the form to the screen's logical resolution.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        verify_whole(window);
    }

    void every_text_is_whole_at_common_resolutions_data() {
        QTest::addColumn<int>("dpi");
        for (int dpi : {72, 96, 110, 120, 144, 168, 192, 240})
            QTest::addRow("%d dpi", dpi) << dpi;
    }

    void every_text_is_whole_at_common_resolutions() {
        QFETCH(int, dpi);
        thfp window;
        scale_form(window, dpi / design_dpi);
        verify_whole(window);
    }
};

QTEST_MAIN(form_text_fit_test)
#include "form_text_fit_test.moc"
