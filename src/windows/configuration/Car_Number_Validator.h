#pragma once
// The car number names the car's file: a keystroke that would make it a name no file may have
// ("/", "..", a leading ".") is refused before the edit changes, so the text and the cursor stay
// where they were.
#include <QValidator>

#include "core/Translate.h"
#include "model/Car_Config_File.h"

namespace configuration {

class Car_Number_Validator : public QValidator {
public:
    explicit Car_Number_Validator(QObject* parent) : QValidator(parent) {}

    State validate(QString& input, int&) const override
    {
        return input.isEmpty() || Is_Safe_CFG_File_Name(shell::Encode_Text(input) + ".cfg") ? Acceptable : Invalid;
    }
};

} // namespace configuration
