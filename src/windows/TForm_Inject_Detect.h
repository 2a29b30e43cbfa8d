/*
 * Declares a dialog that adds only a constructor to QDialog.
 */
#pragma once
#include <QDialog>

namespace configuration {

// Injection-type detection.
class TForm_Inject_Detect : public QDialog {
    Q_OBJECT
public:
    explicit TForm_Inject_Detect(QWidget* parent = nullptr);
};

} // namespace configuration
