#pragma once
// A one-line text field with its label standing above it: the label on a
// silver background, a small gap, then the white field.

#include <QWidget>

class QLabel;
class QLineEdit;

class labeled_edit : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString label_text READ label_text WRITE set_label_text)

public:
    explicit labeled_edit(QWidget* parent = nullptr);

    QString label_text() const;
    void set_label_text(const QString& text);
    QString text() const;
    void set_text(const QString& text);

    QLabel* label() const { return label_; }
    QLineEdit* edit() const { return edit_; }

    // Scales the label height and the gap with the rest of the form.
    void scale_by(double factor);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place_parts();

    QLabel* label_;
    QLineEdit* edit_;
    int label_height_ = 16;
    int gap_ = 3;
};
