/*
 * Turns the text of a form description into a tree of TFormObject by recursive descent. Document
 * reads one object and refuses anything after it; Object reads assignments and nested objects,
 * calling itself for the latter; Value chooses the kind of a value from its first character. The
 * methods share one position and one line count, which must move together for messages to name the
 * right line. A fault throws EFormError, so the caller gets a whole tree or none.
 */
#include "classlib/forms/FormDescription.h"

#include <cctype>

namespace classlib {

namespace {

class TFormParser {
public:
    TFormParser(std::string_view text, std::string_view source) : m_text(text), m_source(source) { }

    TFormObject Document()
    {
        SkipSpace();
        TFormObject root = Object();
        SkipSpace();
        if (!AtEnd())
            Fail("text after the end of " + root.Name);
        return root;
    }

private:
    [[noreturn]] void Fail(const std::string& message) const
    {
        throw EFormError(std::string(m_source) + ", line " + std::to_string(m_line) + ": " + message);
    }

    bool AtEnd() const { return m_position >= m_text.size(); }
    // The '\0' at the end matches no name character or punctuation, so loops that test Peek() stop
    // there without a check of their own.
    char Peek() const { return AtEnd() ? '\0' : m_text[m_position]; }

    void SkipSpace()
    {
        while (!AtEnd()) {
            char const c = Peek();
            if (c == '\n') {
                ++m_line;
                ++m_position;
            } else if (c == ' ' || c == '\t' || c == '\r') {
                ++m_position;
            } else if (c == '#') {
                // Stops before the line break, so that the branch above counts it.
                while (!AtEnd() && Peek() != '\n')
                    ++m_position;
            } else {
                break;
            }
        }
    }

    // The cast matters: where char is signed, bytes of UTF-8 text are negative, and passing those
    // to isalpha is undefined.
    static bool IsNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
    static bool IsNamePart(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

    std::string Name(const std::string& what)
    {
        SkipSpace();
        if (!IsNameStart(Peek()))
            Fail("expected " + what);
        std::size_t const start = m_position;
        while (IsNamePart(Peek()))
            ++m_position;
        return std::string(m_text.substr(start, m_position - start));
    }

    void Expect(char c)
    {
        SkipSpace();
        if (Peek() != c)
            Fail(std::string("expected '") + c + "'");
        ++m_position;
    }

    // depth counts the objects that contain this one and itself.
    TFormObject Object(int depth = 1)
    {
        TFormObject object;
        // White space is already skipped here, so this is the line of the class name.
        object.Line = m_line;
        object.ClassName = Name("a class name");
        object.Name = Name("a component name after " + object.ClassName);
        // Checked before descending further, so that no description can
        // exhaust the stack.
        if (depth > MaxNestingDepth) {
            Fail(object.ClassName + " " + object.Name + " is nested deeper than " + std::to_string(MaxNestingDepth)
                + " levels");
        }
        Expect('{');
        while (true) {
            SkipSpace();
            if (AtEnd())
                Fail("'" + object.Name + "' is not closed with '}'");
            if (Peek() == '}') {
                ++m_position;
                return object;
            }
            // One word is not enough to tell an assignment from a nested object, so the place is
            // remembered. After "Font" in "Font.Height = -11" comes a '.', an assignment; after
            // "TEdit" in "TEdit Edit1 {" comes a letter, and reading goes back to the mark. The
            // line goes back too, or line breaks skipped after the word would be counted twice.
            int const line = m_line;
            std::size_t const mark = m_position;
            std::string first = Name("a property or a class name");
            SkipSpace();
            if (Peek() == '=' || Peek() == '.') {
                // The loader assigns an object's values before it creates the children, so this
                // rule keeps the written order the same as the order of effect.
                if (!object.Children.empty())
                    Fail("value of " + object.Name + " after its components");
                TFormAssignment assignment;
                assignment.Line = line;
                assignment.Path = std::move(first);
                while (Peek() == '.') {
                    ++m_position;
                    // White space around the dots is dropped: "Font . Height" is stored as
                    // "Font.Height", the form in which the loader looks it up.
                    assignment.Path += '.' + Name("a sub-property");
                    SkipSpace();
                }
                Expect('=');
                assignment.Value = Value();
                object.Assignments.push_back(std::move(assignment));
            } else {
                // A nested object: read again from its class name.
                m_position = mark;
                m_line = line;
                object.Children.push_back(Object(depth + 1));
            }
        }
    }

    std::string String()
    {
        ++m_position; // the opening quote
        std::string text;
        while (true) {
            // A string may not run past its line, so a forgotten quote is reported where it is
            // missing, and no line breaks need counting here.
            if (AtEnd() || Peek() == '\n')
                Fail("string not closed");
            char const c = m_text[m_position++];
            if (c == '"')
                return text;
            if (c == '\\') {
                if (AtEnd())
                    Fail("string not closed");
                char const escaped = m_text[m_position++];
                // Only a quote and a backslash can be escaped; anything else, \n included, is an
                // error rather than being taken literally.
                if (escaped != '"' && escaped != '\\')
                    Fail(std::string("unknown escape '\\") + escaped + "'");
                text += escaped;
            } else {
                text += c;
            }
        }
    }

    // After an opening '(', whether the next thing is another '(': a list
    // of records rather than of strings.
    bool NextIsRecord() const
    {
        // Looks ahead on a copy of the position, so Value can still read from the opening '('. For
        // "()" the answer is false, which makes it an empty list.
        std::size_t position = m_position + 1;
        while (position < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[position])))
            ++position;
        return position < m_text.size() && m_text[position] == '(';
    }

    // The records as written, from the opening '(' to the one that closes
    // it, their white space made single spaces. Records hold numbers and
    // names only, so no string can hide a parenthesis.
    std::string RecordsText()
    {
        std::string text;
        int depth = 0;
        do {
            if (AtEnd())
                Fail("records not closed with ')'");
            char const c = m_text[m_position++];
            if (c == '\n')
                ++m_line;
            // The outer list is depth 1 and each record depth 2, so a third open '(' is refused.
            // The count rises only for '(', as the test before && decides.
            if (c == '(' && ++depth > 2)
                Fail("a record holds numbers and names, not records");
            if (c == ')')
                --depth;
            if (c == '"' || c == '#')
                Fail("a record holds numbers and names only");
            bool const space = std::isspace(static_cast<unsigned char>(c)) != 0;
            // A run of white space adds one space, so "(40,", a line break and an indented "45)"
            // become "(40, 45)".
            if (!space)
                text += c;
            else if (!text.empty() && text.back() != ' ')
                text += ' ';
        } while (depth > 0);
        return text;
    }

    TFormValue Value()
    {
        SkipSpace();
        TFormValue value;
        char const c = Peek();
        if (c == '"') {
            value.Kind = TFormValue::String;
            value.Text = String();
        } else if (c == '-' || c == '+' || c == '.' || std::isdigit(static_cast<unsigned char>(c))) {
            value.Kind = TFormValue::Number;
            std::size_t const start = m_position++;
            // A sign continues the number only straight after an exponent's e: "1e-5" is read
            // whole, while "1-5" ends before the '-'. This finds only where the number ends;
            // "1.2.3" passes here and is left to the conversion.
            while (IsNamePart(Peek()) || Peek() == '.' || ((Peek() == '-' || Peek() == '+') && (m_text[m_position - 1] == 'e' || m_text[m_position - 1] == 'E')))
                ++m_position;
            value.Text = std::string(m_text.substr(start, m_position - start));
        } else if (c == '[') {
            value.Kind = TFormValue::Set;
            ++m_position;
            SkipSpace();
            while (Peek() != ']') {
                // The comma is demanded before each element but the first, so "[]" is an empty set
                // and "[akTop,]" fails for want of an element.
                if (!value.Items.empty())
                    Expect(',');
                value.Items.push_back(Name("a set element"));
                SkipSpace();
                if (AtEnd() || Peek() == '\n')
                    Fail("set not closed with ']'");
            }
            ++m_position;
        } else if (c == '(' && NextIsRecord()) {
            value.Kind = TFormValue::Records;
            value.Text = RecordsText();
        } else if (c == '(') {
            value.Kind = TFormValue::List;
            ++m_position;
            SkipSpace();
            while (Peek() != ')') {
                if (!value.Items.empty())
                    Expect(',');
                SkipSpace();
                // String() steps over its first character without looking at it, so the quote must
                // be checked here.
                if (Peek() != '"')
                    Fail("expected a string in the list");
                value.Items.push_back(String());
                SkipSpace();
                if (AtEnd())
                    Fail("list not closed with ')'");
            }
            ++m_position;
        } else if (IsNameStart(c)) {
            // True, colours, enumerators and handlers all come out as Name; the loader tells them
            // apart by the property or event they are assigned to.
            value.Kind = TFormValue::Name;
            value.Text = Name("a value");
        } else {
            Fail("expected a value");
        }
        return value;
    }

    std::string_view m_text;
    std::string_view m_source;
    std::size_t m_position = 0;
    int m_line = 1;
};

}

// The result holds copies of its text, so it may outlive both arguments.
TFormObject ParseFormDescription(std::string_view text, std::string_view source) { return TFormParser(text, source).Document(); }

}
