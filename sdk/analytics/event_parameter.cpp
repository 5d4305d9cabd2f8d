/*
 * Builds parameters of a text, integer or floating-point kind, setting only the field that
 * matches; the narrower integer types delegate to the long long constructor.
 */
#include "sdk/analytics/event_parameter.h"

namespace busway {

EventParameter::EventParameter(std::string name, std::string value)
    : name_(std::move(name)), kind_(Kind::Text), text_(std::move(value)) {}
// Null becomes an empty text, because a std::string cannot be built from a null pointer.
EventParameter::EventParameter(std::string name, const char* value)
    : EventParameter(std::move(name), std::string(value ? value : "")) {}
// The cast selects the long long overload; without it this constructor would delegate to itself.
EventParameter::EventParameter(std::string name, int value) : EventParameter(std::move(name), (long long)value) {}
EventParameter::EventParameter(std::string name, long value) : EventParameter(std::move(name), (long long)value) {}
EventParameter::EventParameter(std::string name, long long value)
    : name_(std::move(name)), kind_(Kind::Integer), integer_(value) {}
EventParameter::EventParameter(std::string name, double value)
    : name_(std::move(name)), kind_(Kind::Number), number_(value) {}

}  // namespace busway
