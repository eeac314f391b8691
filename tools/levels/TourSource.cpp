/*
 * Turns a tour's text source into a TourSource in one pass. Read hands each line that is neither
 * empty nor a "#" line to a Reader, which tells keyed lines from grid rows and fills the tour it
 * holds by reference. Faults in the content go to Problems and parsing carries on, so one run can
 * report several. A level's shape is checked only when the next "level" line or the end of the
 * source closes it, so End has to follow the last Line.
 */
#include "TourSource.h"

#include "SourceText.h"

namespace levels {
namespace {

class Reader {
public:
    Reader(TourSource& tour, Problems& problems) : m_tour(tour), m_problems(problems) {}

    void Line(int number, const std::string& line)
    {
        m_number = number;
        // Trailing spaces are already trimmed, so a key without a value, such as a bare "level",
        // has no space left and is taken as a grid row.
        const size_t space = line.find(' ');
        if (space == std::string::npos) {
            Row(line);
        } else {
            Keyed(line.substr(0, space), line.substr(space + 1));
        }
    }

    void End()
    {
        EndLevel();
        if (!m_named) {
            m_problems.Add(m_tour.file, "has no \"tour <NAME>\" line");
        }
    }

private:
    void Problem(const std::string& text) { m_problems.Add(m_tour.file, m_number, text); }

    void Keyed(const std::string& key, const std::string& value)
    {
        if (key == "tour") {
            Tour(value);
        } else if (key == "level") {
            Level(value);
        } else if (key == "fixed") {
            Flag(value, m_tour.entry.fixed);
        } else if (key == "locked") {
            Flag(value, m_tour.entry.locked);
        } else if (key == "editable") {
            Flag(value, m_tour.entry.editable);
        } else if (key == "autoadd") {
            Flag(value, m_tour.entry.autoAdd);
        } else {
            Problem("unknown key \"" + key + "\"");
        }
    }

    void Tour(const std::string& name)
    {
        if (m_named) {
            Problem("a second \"tour\" line");
        } else if (!TourSource::IsGoodName(name)) {
            Problem("the tour name \"" + name + "\" must be capitals and digits in single-spaced words");
        }
        // A repeated or badly formed name is reported but still stored, and it counts as named, so
        // End does not also report a missing "tour" line.
        m_named = true;
        m_tour.entry.name = name;
    }

    void Level(const std::string& name)
    {
        // The level before must be closed while it is still levels.back().
        EndLevel();
        if (!TourSource::IsGoodName(name)) {
            Problem("the level name \"" + name + "\" must be capitals and digits in single-spaced words");
        } else if (name.size() > TourSource::LevelNameLength) {
            Problem("the level name \"" + name + "\" is longer than 15 characters");
        }
        // Added even when the name is bad, so that the rows below have a level to go to. The line
        // number is kept because EndLevel runs when m_number has moved on.
        m_tour.levels.push_back(LevelSource{m_number, name, {}});
        m_inLevel = true;
    }

    void Flag(const std::string& value, bool& flag)
    {
        if (value != "0" && value != "1") {
            Problem("a flag is 0 or 1");
            return;
        }
        flag = value == "1";
    }

    void Row(const std::string& row)
    {
        if (!m_inLevel) {
            Problem("a grid row outside a level");
            return;
        }
        m_tour.levels.back().rows.push_back(row);
    }

    // A level is square, 10 x 10 (played at 64 pixels a cell) or 20 x 20 (32).
    void EndLevel()
    {
        // Before the first level there is nothing to close, and back() on an empty vector would be
        // undefined.
        if (!m_inLevel) {
            return;
        }
        m_inLevel = false;
        const LevelSource& level = m_tour.levels.back();
        const size_t size = level.rows.size();
        // Ten rows of ten cells pass; twelve of twelve fail on the size, and ten rows with one of
        // nine cells fail in the loop.
        bool square = size == 10 || size == 20;
        for (const std::string& row : level.rows) {
            square = square && row.size() == size;
        }
        if (!square) {
            m_problems.Add(m_tour.file, level.line,
                           "the level \"" + level.name + "\" is not a square of 10 or 20 rows of as many cells");
        }
    }

    TourSource& m_tour;
    Problems& m_problems;
    int m_number = 0;
    bool m_named = false;
    bool m_inLevel = false;
};

} // namespace

TourSource TourSource::Read(const std::string& path, Problems& problems)
{
    TourSource tour;
    tour.file = path;
    std::vector<std::string> lines;
    if (!ReadSourceLines(path, lines)) {
        problems.Add(path, "cannot be read");
        // Returning before End keeps an unreadable source to this one problem.
        return tour;
    }
    Reader reader(tour, problems);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].empty() && lines[i][0] != '#') {
            // Counted from 1 with the skipped lines included, so the number matches what a text
            // editor shows.
            reader.Line(static_cast<int>(i + 1), lines[i]);
        }
    }
    reader.End();
    return tour;
}

bool TourSource::IsGoodName(const std::string& name)
{
    if (name.empty() || name[0] < 'A' || name[0] > 'Z' || name.back() == ' ') {
        return false;
    }
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        const bool word = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        // name[i - 1] is in range because the check above made the first character a capital. "A
        // B" passes, while "A  B" fails at its second space.
        if (!word && !(c == ' ' && name[i - 1] != ' ')) {
            return false;
        }
    }
    return true;
}

} // namespace levels
