/*
 * Declares a dialog whose only addition to QDialog is its constructor.
 */
#pragma once
#include <QDialog>

namespace configuration {

// New-car wizard.
class TForm_OG_Input : public QDialog {
    Q_OBJECT
public:
    explicit TForm_OG_Input(QWidget* parent = nullptr);
};

} // namespace configuration
