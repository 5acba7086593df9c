// Fuzz target: property sequences on a gauge. The input is a list of lines,
// each one step on a fresh TVelmor placed in a TWinControl:
//
//   NAME=VALUE   assigns the text through classlib::AssignProperty, as a
//                form description or velmor-render would ("Font.Height=-11")
//   tick [N]     N animation steps through AnimationTimer().Tick() (1 to 400)
//   paint        Paint(), as the platform's paint callback runs it
//   rebuild      Rebuild(), which shows a font changed in place ("Font.Size")
//   grab         renders the window's widget, the gauge's screen with it
//
// Every failure must be a classlib::Exception; a crash, a sanitizer report,
// an allocation beyond libFuzzer's limit or a hang is a finding. An integer
// property that takes a value must then hold it, keep its previous value, or
// saturate: a value further out reads back the same.

#include "fuzz/FuzzSupport.h"

#include "classlib/components/Properties.h"
#include "classlib/controls/WinControl.h"
#include "classlib/forms/PropertyText.h"
#include "gauge/Velmor.h"

#include <QWidget>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace {

// A side larger than this is passed over: MaxSize (4096) is valid, but a
// gauge that large rebuilds far too slowly for a fuzz iteration. Sides
// beyond MaxSize, which the gauge refuses, are still assigned.
constexpr std::int64_t MaxFuzzedSide = 600;
// Enough for the needle to cross any scale. The sequence ends with a paint,
// not with the animation run out: ticks are the costliest steps, and the
// input chooses how many it wants.
constexpr int MaxTicksPerStep = 400;

// The integer a property would be given, if the text parses as one.
std::optional<std::int64_t> IntegerValue(const classlib::TPropertyInfo& info, std::string_view text)
{
    if (info.Kind != classlib::TPropertyKind::Integer)
        return std::nullopt;
    try {
        return std::get<std::int64_t>(classlib::ParsePropertyValue(info, text));
    } catch (const classlib::Exception&) {
        return std::nullopt;
    }
}

std::int64_t ReadInteger(const classlib::TPropertyTarget& target)
{
    return std::get<std::int64_t>(target.Info->Get(*target.Object));
}

class TSequence {
public:
    TSequence()
    {
        // Room for the largest gauge fuzzed, so that grab shows all of it.
        m_window.SetBounds(0, 0, MaxFuzzedSide, MaxFuzzedSide);
        m_gauge = new gauge::TVelmor(&m_window);
        m_gauge->SetName("Gauge");
        m_gauge->SetParent(&m_window);
    }

    void Step(std::string_view line)
    {
        if (line == "paint") {
            fuzz::OnlyProjectExceptions([&] { m_gauge->Paint(); });
        } else if (line == "rebuild") {
            fuzz::OnlyProjectExceptions([&] { m_gauge->Rebuild(); });
        } else if (line == "grab") {
            fuzz::OnlyProjectExceptions([&] { (void)m_window.Widget()->grab(); });
        } else if (line.starts_with("tick")) {
            int count = 1;
            std::string_view const argument = line.substr(std::min<std::size_t>(line.size(), 5));
            std::from_chars(argument.data(), argument.data() + argument.size(), count);
            for (int i = 0; i < std::clamp(count, 1, MaxTicksPerStep); ++i)
                fuzz::OnlyProjectExceptions([&] { m_gauge->AnimationTimer().Tick(); });
        } else if (auto const equals = line.find('='); equals != std::string_view::npos) {
            Assign(line.substr(0, equals), line.substr(equals + 1));
        }
    }

    void Finish()
    {
        fuzz::OnlyProjectExceptions([&] { m_gauge->AnimationTimer().Tick(); });
        fuzz::OnlyProjectExceptions([&] { m_gauge->Paint(); });
    }

private:
    void Assign(std::string_view path, std::string_view text)
    {
        std::optional<classlib::TPropertyTarget> target;
        fuzz::OnlyProjectExceptions([&] { target = classlib::FindProperty(*m_gauge, path); });
        std::optional<std::int64_t> const value = target ? IntegerValue(*target->Info, text) : std::nullopt;
        bool const side = path == "Size" || path == "Width";
        if (side && value && *value > MaxFuzzedSide && *value <= gauge::TVelmor::MaxSize)
            return;

        std::int64_t const previous = value ? ReadInteger(*target) : 0;
        if (!fuzz::OnlyProjectExceptions([&] { classlib::AssignProperty(*m_gauge, path, text); }) || !value)
            return;
        std::int64_t const held = ReadInteger(*target);
        if (held == *value || held == previous)
            return;
        // Neither taken nor refused: only saturation is left, and a value
        // one further out must read back the same.
        std::int64_t const further = *value + (*value > held ? 1 : -1);
        if (further < std::numeric_limits<std::int32_t>::min() || further > std::numeric_limits<std::int32_t>::max())
            return;
        if (side && further > MaxFuzzedSide && further <= gauge::TVelmor::MaxSize)
            return;
        if (!fuzz::OnlyProjectExceptions([&] { target->Info->Set(*target->Object, further); }))
            return;
        std::int64_t const heldFurther = ReadInteger(*target);
        if (heldFurther != held) {
            fuzz::Finding(std::string(path) + "=" + std::to_string(*value) + " reads back as " + std::to_string(held)
                + ", and " + std::to_string(further) + " as " + std::to_string(heldFurther)
                + ": neither the value, the previous one, nor a bound");
        }
    }

    classlib::TWinControl m_window { nullptr };
    gauge::TVelmor* m_gauge = nullptr; // owned by m_window
};

}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::StartApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    // The gauge's constructor draws; its failures count as well.
    std::optional<TSequence> sequence;
    fuzz::OnlyProjectExceptions([&] { sequence.emplace(); });
    if (!sequence)
        return 0;
    while (!rest.empty()) {
        std::size_t const end = rest.find('\n');
        sequence->Step(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    sequence->Finish();
    return 0;
}
