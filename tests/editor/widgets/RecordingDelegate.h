#pragma once

#include "editor/widgets/OWParameterComponent.h"
#include "editor/widgets/OWParameterDelegate.h"

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

// A delegate for widget tests: records every call in order (kind, source, index, value) and
// answers value queries from tables the test fills in.
class RecordingDelegate : public OWParameterDelegate
{
public:
    enum class Kind
    {
        parameterChanged,
        showInfo,
        hideInfo,
        beginGesture,
        endGesture,
        getParameterName,
        getDefaultValue,
        getValue
    };

    struct Call
    {
        Kind kind;
        OWParameterComponent* source; // null for the queries, which carry no source
        int32_t parameterIndex;
        float value; // the value passed to parameterChanged, the answer given to a query, else 0

        bool operator== (const Call& other) const
        {
            return kind == other.kind && source == other.source && parameterIndex == other.parameterIndex
                   && (value == other.value || (value != value && other.value != other.value));
        }
    };

    void parameterChanged (OWParameterComponent* source, int32_t index, float newValue) override
    {
        calls.push_back ({ Kind::parameterChanged, source, index, newValue });
    }

    void showInfo (OWParameterComponent* source, int32_t index) override
    {
        calls.push_back ({ Kind::showInfo, source, index, 0.0f });
    }

    void hideInfo (OWParameterComponent* source, int32_t index) override
    {
        calls.push_back ({ Kind::hideInfo, source, index, 0.0f });
    }

    void beginGesture (OWParameterComponent* source, int32_t index) override
    {
        calls.push_back ({ Kind::beginGesture, source, index, 0.0f });
    }

    void endGesture (OWParameterComponent* source, int32_t index) override
    {
        calls.push_back ({ Kind::endGesture, source, index, 0.0f });
    }

    juce::String getParameterName (int32_t index) override
    {
        calls.push_back ({ Kind::getParameterName, nullptr, index, 0.0f });
        return "Param" + juce::String (index);
    }

    float getDefaultValue (int32_t index) override
    {
        const auto answer = lookUp (defaults, index);
        calls.push_back ({ Kind::getDefaultValue, nullptr, index, answer });
        return answer;
    }

    float getValue (int32_t index) override
    {
        const auto answer = lookUp (values, index);
        calls.push_back ({ Kind::getValue, nullptr, index, answer });
        return answer;
    }

    // The calls that change the host or the info display, without the value queries: what
    // gesture-sequence tests usually compare.
    std::vector<Call> events() const
    {
        std::vector<Call> result;
        for (const auto& call : calls)
            if (call.kind != Kind::getParameterName && call.kind != Kind::getDefaultValue && call.kind != Kind::getValue)
                result.push_back (call);
        return result;
    }

    std::vector<Call> callsOfKind (Kind kind) const
    {
        std::vector<Call> result;
        for (const auto& call : calls)
            if (call.kind == kind)
                result.push_back (call);
        return result;
    }

    void clear() { calls.clear(); }

    std::vector<Call> calls;
    std::map<int32_t, float> values;   // answers of getValue; 0 for an index not in the table
    std::map<int32_t, float> defaults; // answers of getDefaultValue; 0 for an index not in the table

private:
    static float lookUp (const std::map<int32_t, float>& table, int32_t index)
    {
        const auto found = table.find (index);
        return found != table.end() ? found->second : 0.0f;
    }
};

inline const char* toString (RecordingDelegate::Kind kind)
{
    switch (kind)
    {
        // clang-format off
        case RecordingDelegate::Kind::parameterChanged: return "parameterChanged";
        case RecordingDelegate::Kind::showInfo: return "showInfo";
        case RecordingDelegate::Kind::hideInfo: return "hideInfo";
        case RecordingDelegate::Kind::beginGesture: return "beginGesture";
        case RecordingDelegate::Kind::endGesture: return "endGesture";
        case RecordingDelegate::Kind::getParameterName: return "getParameterName";
        case RecordingDelegate::Kind::getDefaultValue: return "getDefaultValue";
        case RecordingDelegate::Kind::getValue: return "getValue";
            // clang-format on
    }
    return "?";
}

// Lets GoogleTest print a call when a comparison fails.
inline std::ostream& operator<< (std::ostream& os, const RecordingDelegate::Call& call)
{
    return os << toString (call.kind) << "(source=" << static_cast<const void*> (call.source) << ", index=" << call.parameterIndex
              << ", value=" << call.value << ")";
}
