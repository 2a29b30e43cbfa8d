#include "model/Model_Events.h"

namespace configuration {

Model_Events& model_events()
{
    static Model_Events events;
    return events;
}

} // namespace configuration
