#pragma once
// The identities the tests give the fake controller.
#include "support/Fake_Controller.h"

#include <string>

namespace test_support {

// A newer-generation (List_Protocol) controller: 128-byte configuration, 36-byte map, 4 injectors.
inline Fake_Identity List_Identity(const std::string& version = "4.50", const std::string& name = "Celvaro4")
{
    Fake_Identity id;
    id.Generation = Fake_Generation::List;
    id.Name = name;
    id.Version = version;
    id.Config_Length = 128;
    id.Map_Length = 36;
    id.Injector_Length = 4;
    return id;
}

} // namespace test_support
