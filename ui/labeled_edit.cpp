/*
 * Holds a label and a line edit in one widget and lays them out by hand. place_parts gives the
 * label the full width and label_height_ pixels, then gives the edit the rest below a gap_. It
 * runs on construction, on each resize and after scale_by, so both parts follow the widget's size.
 */
#include "ui/labeled_edit.h"

#include <QLabel>
#include <QLineEdit>
#include <QtMath>

labeled_edit::labeled_edit(QWidget* parent)
    : QWidget(parent), label_(new QLabel(this)), edit_(new QLineEdit(this)) {
    QPalette label_palette = label_->palette();
    label_palette.setColor(QPalette::Window, QColor(192, 192, 192));  // silver
    label_->setPalette(label_palette);
    label_->setAutoFillBackground(true);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // As buddy, the edit takes the focus when the label's mnemonic is used.
    label_->setBuddy(edit_);

    QPalette edit_palette = edit_->palette();
    edit_palette.setColor(QPalette::Base, Qt::white);
    edit_->setPalette(edit_palette);

    // Focus given to the whole widget goes to the edit.
    setFocusProxy(edit_);
    place_parts();
}

QString labeled_edit::label_text() const { return label_->text(); }

void labeled_edit::set_label_text(const QString& text) { label_->setText(text); }

QString labeled_edit::text() const { return edit_->text(); }

void labeled_edit::set_text(const QString& text) { edit_->setText(text); }

void labeled_edit::scale_by(double factor) {
    // The scale starts from fixed bases each time, so calls never compound. A factor of 1.5 gives
    // a 24-pixel label and a gap of qRound(4.5) = 5.
    label_height_ = qRound(16 * factor);
    gap_ = qRound(3 * factor);
    place_parts();
}

void labeled_edit::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place_parts();
}

void labeled_edit::place_parts() {
    label_->setGeometry(0, 0, width(), label_height_);
    const int top = label_height_ + gap_;
    // A widget shorter than label plus gap gets an edit of zero height, not a negative one.
    edit_->setGeometry(0, top, width(), std::max(height() - top, 0));
}
