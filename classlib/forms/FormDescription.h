// Form descriptions: a readable text of nested components and their values.
//
//   # a comment
//   TForm1 Form1 {
//       Caption = "TVelmor Demo"
//       Font.Height = -11              # a sub-property
//       OnCreate = FormCreate          # an event bound to a handler
//       TEdit Edit1 {
//           Anchors = [akTop, akRight] # a set
//           Text = "0"
//       }
//       TComboBox ComboBox1 {
//           Items = ("btRectangle", "btCircle")   # a list
//       }
//       TVelmor P1 {
//           Zones = ((40, 45, clYellow), (45, 50, clRed, 6))   # records
//       }
//   }
//
// Values are strings in double quotes (\" and \\ escaped, UTF-8), numbers,
// names (true, false, enumerators, colours, handlers), sets, lists, and
// records: a list of parenthesised groups of numbers and names, which may
// run over several lines. Each object's values come before the objects it
// contains.
#pragma once

#include "classlib/runtime/Exceptions.h"

#include <string>
#include <string_view>
#include <vector>

namespace classlib {

// A malformed description or one that does not fit the classes it names;
// the message starts with the source and line: "Unit1.form, line 7: ...".
class EFormError : public Exception {
    using Exception::Exception;
};

struct TFormValue {
    enum TKind { String, Number, Name, Set, List, Records } Kind = String;
    std::string Text;                // String, Number, Name; Records as written, on one line
    std::vector<std::string> Items;  // Set (names), List (strings)
};

struct TFormAssignment {
    std::string Path; // "Caption", "Font.Height"
    TFormValue Value;
    int Line = 0;
};

struct TFormObject {
    std::string ClassName;
    std::string Name;
    int Line = 0;
    std::vector<TFormAssignment> Assignments;
    std::vector<TFormObject> Children;
};

// Objects nest at most this deep, the top-level object counting as the
// first: the parser and the loader descend once per level.
inline constexpr int MaxNestingDepth = 256;

// Parses a description holding exactly one top-level object. Raises
// EFormError naming the line of a fault, among them an object nested deeper
// than MaxNestingDepth ("... line 257: TPanel P256 is nested deeper than
// 256 levels"), closed or not.
TFormObject ParseFormDescription(std::string_view text, std::string_view source);

}
