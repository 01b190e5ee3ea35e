// The three filters of the document viewer: the screen text of a page, the
// PDF and PostScript writers, and the plain-text writer.

#include "afficheur.h"

#include <cstdio>

namespace {

// A width beyond this would only pad the screen with blanks and could
// exhaust memory; no page is that wide.
constexpr int max_width = 1000;

// Only text lines (0) and rules (3) take up a line on the page. Column and position lines (1 and
// 2) change the layout without using any of the page's line quota.
bool is_counted(int kind) { return kind == 0 || kind == 3; }

// Widths and rule marks of a column or position line: digits make a number,
// a space stores it as the next column's width when it is not 0, a 'T'
// marks the column being read; anything else is ignored.
void parse_columns(const std::string& line, int* width, char* mark)
{
    // Every parse starts from an empty table, so no width or mark of the previous column line
    // survives. For example "#C10 T20 " gives width[0] = 10, width[1] = 20 and mark[1] = 'T'; the
    // '#' and 'C' fall through all the branches.
    for (int k = 0; k < afficheur_max_columns; k++) {
        width[k] = 0;
        mark[k] = 0;
    }
    int number = 0;
    int count = 0;
    for (char c : line) {
        if (c >= '0' && c <= '9') {
            number = number * 10 + (c - '0');
            // The cap is applied after each digit, not at the end, so number never exceeds 10009
            // before it is cut and a long run of digits cannot overflow the int.
            if (number > max_width)
                number = max_width;
        } else if (c == ' ') {
            // A second space in a row finds number at 0 and does not advance the column, so runs
            // of spaces count as one separator.
            if (number != 0) {
                if (count < afficheur_max_columns)
                    width[count] = number;
                // The count goes on past the table's end. Surplus widths are then dropped by the
                // bound check instead of overwriting the last column.
                count++;
            }
            number = 0;
        } else if (c == 'T') {
            if (count < afficheur_max_columns)
                mark[count] = 'T';
        }
    }
}

// Columns past the table have width 0, so a line with too many cells loses the surplus ones
// instead of reading outside the array. A negative k is not checked for.
int width_of(const int* width, int k)
{
    return k < afficheur_max_columns ? width[k] : 0;
}

// Page index of every line, by the 77-line rule.
template <typename F>
int walk_pages(const std::string* lines, int n, F on_line)
{
    // Calls on_line(i, page) for each line in order and returns the index of the last page, not a
    // page count; an empty list also gives 0. All the filters rely on this one walk, so that their
    // pages break at the same lines.
    int page = 0;
    int counted = 0;
    for (int i = 0; i < n; i++) {
        // The break waits for the next line. Exactly one full page of counted lines therefore
        // leaves no blank page behind, and a column line that follows a full page already belongs
        // to the new one.
        if (i >= 1 && counted == afficheur_page_lines) {
            page++;
            counted = 0;
        }
        if (is_counted(afficheur_typeligne(lines[i])))
            counted++;
        on_line(i, page);
    }
    return page;
}

// Length of the UTF-8 sequence that starts at text[i]: 1 for ASCII and for
// a byte that starts no complete, well-formed sequence.
size_t utf8_length(const std::string& text, size_t i)
{
    unsigned char c = static_cast<unsigned char>(text[i]);
    // Lead bytes 0xC0 and 0xC1 and lone continuation bytes give 1. Bytes from 0xF5 up match the
    // three-byte test here, which is why the next statement sets them back to 1.
    size_t len = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c <= 0xDF ? 2 : 1;
    if (c >= 0xF5) len = 1;
    // This test comes before the loop below, which reads the following bytes and would otherwise
    // run past the end of a text cut in mid-sequence.
    if (len == 1 || i + len > text.size())
        return 1;
    for (size_t j = 1; j < len; j++)
        if ((static_cast<unsigned char>(text[i + j]) & 0xC0) != 0x80)
            return 1;
    return len;
}

// A cell as exactly w characters on the screen, counted as the PDF counts
// them: its first w characters, or the cell padded with spaces.
std::string screen_cell(const std::string& cell, size_t w)
{
    // If the prefix is shorter than the cell, the cell has more than w characters and is cut.
    // Otherwise it has at most w, so the subtraction w - chars below cannot wrap around. With w =
    // 5, "été" takes 5 bytes but 3 characters and gets 2 spaces.
    size_t bytes = afficheur_utf8_prefix(cell, w);
    if (bytes < cell.size())
        return cell.substr(0, bytes);
    size_t chars = 0;
    for (size_t i = 0; i < cell.size(); i += utf8_length(cell, i))
        chars++;
    return cell + std::string(w - chars, ' ');
}

std::string number(long v)
{
    return std::to_string(v);
}

}  // namespace

// Sorts a line by its first two characters alone: 3 for a horizontal rule, 1 for new columns, 2
// for new columns with a return to the top, 0 for text. A lone "#" and a '#' followed by another
// character are text, whose first cell is then empty.
int afficheur_typeligne(const std::string& line)
{
    if (line.size() >= 2 && line[0] == '#') {
        if (line[1] == 'T')
            return 3;
        if (line[1] == 'C')
            return 1;
        if (line[1] == 'P')
            return 2;
    }
    return 0;
}

// Makes text fit between the parentheses of a PDF or PostScript string. "a(b)" becomes "a\(b\)"
// and a tab becomes "\011". Bytes from 0x80 up pass unchanged, so the character encoding must be
// settled by the caller.
std::string afficheur_escape(const std::string& text)
{
    std::string r;
    r.reserve(text.size());
    for (char c : text) {
        unsigned char u = static_cast<unsigned char>(c);
        if (c == '\\' || c == '(' || c == ')') {
            r += '\\';
            r += c;
        } else if (u < 0x20 || u == 0x7f) {
            // A backslash, three digits and the final zero fill the five bytes exactly; u is at
            // most 0x7f here, which is 177 in octal. The digits are padded to three so that a
            // digit following in the text is not read as part of the code.
            char octal[5];
            std::snprintf(octal, sizeof octal, "\\%03o", u);
            r += octal;
        } else {
            r += c;
        }
    }
    return r;
}

// Gives the byte length of the first n characters, or the whole size when there are fewer. A byte
// that starts no valid sequence counts as one character, so the loop always advances and the
// result never falls inside a sequence.
size_t afficheur_utf8_prefix(const std::string& text, size_t n)
{
    size_t i = 0;
    for (size_t chars = 0; i < text.size() && chars < n; chars++) {
        size_t len = utf8_length(text, i);
        i += len;
    }
    return i;
}

// Turns UTF-8 into one byte per character, as the /WinAnsiEncoding of the PDF font expects. A
// character the encoding lacks becomes a single '?', so the number of characters stays the same.
std::string afficheur_winansi(const std::string& text)
{
    // Characters of Windows-1252 above Latin-1's controls, by code point.
    static const std::pair<unsigned, unsigned char> extra[] = {
        {0x20AC, 0x80}, {0x201A, 0x82}, {0x0192, 0x83}, {0x201E, 0x84}, {0x2026, 0x85},
        {0x2020, 0x86}, {0x2021, 0x87}, {0x02C6, 0x88}, {0x2030, 0x89}, {0x0160, 0x8A},
        {0x2039, 0x8B}, {0x0152, 0x8C}, {0x017D, 0x8E}, {0x2018, 0x91}, {0x2019, 0x92},
        {0x201C, 0x93}, {0x201D, 0x94}, {0x2022, 0x95}, {0x2013, 0x96}, {0x2014, 0x97},
        {0x02DC, 0x98}, {0x2122, 0x99}, {0x0161, 0x9A}, {0x203A, 0x9B}, {0x0153, 0x9C},
        {0x017E, 0x9E}, {0x0178, 0x9F}};
    std::string r;
    for (size_t i = 0; i < text.size();) {
        size_t len = utf8_length(text, i);
        unsigned char lead = static_cast<unsigned char>(text[i]);
        if (len == 1) {
            // ASCII, or a byte that starts no UTF-8 sequence: kept as it is
            r += text[i];
            i++;
            continue;
        }
        // The mask keeps the payload bits of the lead byte: 5, 4 or 3 bits for sequences of 2, 3
        // or 4 bytes. For "é", bytes C3 A9, the lead gives 3 and the loop makes (3 << 6) | 0x29 =
        // 0xE9.
        unsigned cp = lead & (0xFF >> (len + 1));
        for (size_t j = 1; j < len; j++)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + j]) & 0x3F);
        char byte = '?';
        // From 0xA0 to 0xFF the code point and the Windows-1252 byte are the same, so the table
        // only has to hold the others. The euro sign, 0x20AC, is found there and becomes 0x80.
        if (cp >= 0xA0 && cp <= 0xFF)
            byte = static_cast<char>(cp);
        for (const auto& e : extra)
            if (e.first == cp)
                byte = static_cast<char>(e.second);
        r += byte;
        i += len;
    }
    return r;
}

// ---- Screen filter -------------------------------------------------------------

OFD_afficheur_filtre_affichage::OFD_afficheur_filtre_affichage(std::string* l,
                                                               int n)
    : page_text(), width{}, mark{}, nb_lines(l ? n : 0), lines(l)
{
    // A null list has already been given 0 lines by the initialiser; a negative count is brought
    // to 0 here. The filter keeps the caller's pointer and no copy, so the array must outlive it.
    if (nb_lines < 0)
        nb_lines = 0;
}

int OFD_afficheur_filtre_affichage::typeligne(const std::string& line)
{
    return afficheur_typeligne(line);
}

// This is the index of the last page, so valid arguments for visu_page run from 0 to this value.
// internal_count_pages adds 1 to the same walk to get a real count.
int OFD_afficheur_filtre_affichage::nb_pages()
{
    return walk_pages(lines, nb_lines, [](int, int) {});
}

// Depends on the lines shown before it: a column line returns an empty string but replaces width
// and mark, which later text lines use. Until a column line has been read every width is 0 and
// text shows empty.
std::string OFD_afficheur_filtre_affichage::visu_ligne(const std::string& line)
{
    switch (typeligne(line)) {
    case 1:
    case 2:
        parse_columns(line, width, mark);
        return "";
    case 3:
        return std::string(122, '-');
    default:
        break;
    }
    // With widths 5 and 3, "ab#cdef" gives "ab   cde" after this prefix. Rules are returned above
    // without the prefix.
    std::string r = "@f@S12 ";
    size_t start = 0;
    int k = 0;
    for (;;) {
        size_t hash = line.find('#', start);
        size_t w = static_cast<size_t>(width_of(width, k));
        // The last cell is cut to its width but not padded, as no column follows that would need
        // aligning.
        if (hash == std::string::npos) {
            std::string last = line.substr(start);
            r += last.substr(0, afficheur_utf8_prefix(last, w));
            break;
        }
        r += screen_cell(line.substr(start, hash - start), w);
        start = hash + 1;
        k++;
    }
    return r;
}

// Rebuilds page p by walking the list from its start on each call. A page number outside the range
// matches no line and gives an empty string.
std::string OFD_afficheur_filtre_affichage::visu_page(int p)
{
    page_text.clear();
    std::string text;
    // A page shows with the widths in force at its first line, whichever
    // page was shown before: the column lines of earlier pages are read.
    for (int k = 0; k < afficheur_max_columns; k++) {
        width[k] = 0;
        mark[k] = 0;
    }
    walk_pages(lines, nb_lines, [&](int i, int page) {
        // A column line inside the page sets the widths for the lines after it and still adds an
        // empty line to the text. On earlier pages text lines are skipped, since they cannot
        // change the widths.
        if (page == p)
            text += visu_ligne(lines[i]) + "\n";
        else if (page < p && typeligne(lines[i]) != 0)
            visu_ligne(lines[i]);
    });
    page_text = text;
    return page_text;
}

// ---- Text filter -----------------------------------------------------------------

OFD_afficheur_filtre_texte::OFD_afficheur_filtre_texte(std::string* l, int n)
    : nb_lines(l && n > 0 ? n : 0), lines(l)
{
}

int OFD_afficheur_filtre_texte::typeligne(const std::string& line)
{
    return afficheur_typeligne(line);
}

void OFD_afficheur_filtre_texte::imprime_ligne(std::fstream& f,
                                               const std::string& line)
{
    // Text is written as it stands, with its '#' separators and uncut cells. Column and position
    // lines come out as dashes just as rules do, because this filter keeps no widths.
    if (typeligne(line) == 0)
        f << line << '\n';
    else
        f << std::string(55, '-') << '\n';
}

void OFD_afficheur_filtre_texte::imprime(std::fstream& f)
{
    // Writes one output line per input line, without page breaks, from wherever the stream stands.
    for (int i = 0; i < nb_lines; i++)
        imprime_ligne(f, lines[i]);
}

// ---- PDF and PostScript filter ---------------------------------------------------

OFD_afficheur_filtre_impression::OFD_afficheur_filtre_impression(
    std::string* l, int n)
    : lines(l),
      nb_lines(l && n > 0 ? n : 0),
      top_ps(800),
      top_pdf(780),
      pdf_page_counter(0),
      left_margin(40),
      width{},
      mark{},
      current_line(1),
      block_start(1),
      internal_written(0)
{
}

int OFD_afficheur_filtre_impression::typeligne(const std::string& line)
{
    return afficheur_typeligne(line);
}

// An empty list still counts as one page, which matches end_pdf: it always writes the page begun
// last.
int OFD_afficheur_filtre_impression::internal_count_pages()
{
    return 1 + walk_pages(lines, nb_lines, [](int, int) {});
}

int OFD_afficheur_filtre_impression::internal_total_width()
{
    int total = 0;
    for (int k = 0; k < afficheur_max_columns; k++)
        total += width[k];
    return total;
}

// Gives the left edge of column k at 5 units per character. With widths 10 and 20 and a margin of
// 40, columns 0, 1 and 2 start at 40, 90 and 190.
int OFD_afficheur_filtre_impression::internal_x(int k)
{
    int sum = 0;
    for (int i = 0; i < k && i < afficheur_max_columns; i++)
        sum += width[i];
    return left_margin + 5 * sum;
}

void OFD_afficheur_filtre_impression::internal_parse_columns(
    const std::string& line)
{
    parse_columns(line, width, mark);
}

// Cells of a text line: the first starts at the line's start, each later
// one right after its '#', so that no character of the text is lost. A
// cell keeps its first width[k] characters (a UTF-8 sequence is one
// character and is never split); a lone space is not printed, and cells
// past the last column of the table are dropped.
std::vector<std::pair<int, std::string>>
OFD_afficheur_filtre_impression::internal_cells(const std::string& line)
{
    std::vector<std::pair<int, std::string>> cells;
    size_t start = 0;
    for (int k = 0;; k++) {
        // After a trailing '#', start equals the line's size; the search is skipped, the last cell
        // stays empty and the loop ends.
        size_t hash = start < line.size() ? line.find('#', start)
                                          : std::string::npos;
        std::string cell;
        if (start < line.size())
            cell = hash == std::string::npos ? line.substr(start)
                                             : line.substr(start, hash - start);
        if (k < afficheur_max_columns) {
            std::string text =
                cell.substr(0, afficheur_utf8_prefix(cell, static_cast<size_t>(width[k])));
            // With widths 5, 3 and 4, "ab# #x" gives (0, "ab") and (2, "x"): the column number
            // travels with the text, so a skipped cell does not shift the next ones. An empty cell
            // is kept, unlike a lone space.
            if (text != " ")
                cells.emplace_back(k, text);
        }
        if (hash == std::string::npos)
            break;
        start = hash + 1;
    }
    return cells;
}

// Every byte of the PDF has to go through here, because internal_written supplies the object
// offsets of the cross-reference table. They hold only if the file starts at begin_pdf and the
// stream writes '\n' as a single byte.
void OFD_afficheur_filtre_impression::internal_write(std::fstream& f,
                                                     const std::string& text)
{
    f << text;
    internal_written += static_cast<long>(text.size());
}

// ---- PDF ---------------------------------------------------------------------------

void OFD_afficheur_filtre_impression::imprime_pdf(std::fstream& f)
{
    // Must come first, as it resets the counters that the walk and the flushes use.
    begin_pdf(f);
    walk_pages(lines, nb_lines, [&](int i, int page) {
        // The page index grows by at most one from line to line and next_page_pdf raises the
        // counter by one, so a single break always catches up.
        if (page > pdf_page_counter)
            next_page_pdf(f, page);
        pdf(f, lines[i]);
    });
    end_pdf(f);
}

void OFD_afficheur_filtre_impression::begin_pdf(std::fstream& f)
{
    // The total is needed before any page is written, since the page tree, object 3, lists every
    // page ahead of the page objects.
    int pages = internal_count_pages();
    current_line = 1;
    block_start = 1;
    pdf_page_counter = 0;
    internal_written = 0;
    internal_page_content.clear();
    // Indexed by object number, 1 to 5; entry 0 stays unused.
    internal_fixed_offsets.assign(6, 0);
    internal_page_offsets.clear();

    internal_write(f, "%PDF-1.4\n");
    internal_fixed_offsets[1] = internal_written;
    internal_write(f,
                   "1 0 obj\n"
                   "  << /Type /Catalog\n"
                   "     /Outlines 2 0 R\n"
                   "     /Pages 3 0 R\n"
                   "  >>\n"
                   "endobj\n"
                   "\n");
    internal_fixed_offsets[2] = internal_written;
    internal_write(f,
                   "2 0 obj\n"
                   "  << /Type /Outlines\n"
                   "     /Count 0\n"
                   "  >>\n"
                   "endobj\n"
                   "\n");
    internal_fixed_offsets[3] = internal_written;
    std::string kids = "3 0 obj\n  << /Type /Pages\n     /Kids [\n";
    // Page k is object 10 + 2k and its content object 11 + 2k, the same numbering as in
    // internal_flush_page. Two pages are listed as 10 and 12.
    for (int k = 0; k < pages; k++)
        kids += (k > 0 ? "         " : "") + number(10 + 2 * k) + " 0 R\n";
    kids += "         ]\n     /Count " + number(pages) + "\n  >>\nendobj\n\n";
    internal_write(f, kids);
    internal_fixed_offsets[4] = internal_written;
    internal_write(f, "4 0 obj\n   [/PDF /Text]\nendobj\n\n");
    internal_fixed_offsets[5] = internal_written;
    internal_write(f,
                   "5 0 obj\n"
                   "  << /Type /Font\n"
                   "     /Subtype /Type1\n"
                   "     /Name /F1\n"
                   "     /BaseFont /Times-Roman\n"
                   "     /Encoding /WinAnsiEncoding\n"
                   "  >>\n"
                   "endobj\n"
                   "\n");
    // The first page's head is written with its content, by the next page
    // break or the end.
}

// Writes the page begun last: its head (objects 10 + 2c and 11 + 2c), then
// its gathered content as the stream.
void OFD_afficheur_filtre_impression::internal_flush_page(std::fstream& f)
{
    long p = 10 + 2L * pdf_page_counter;
    const std::string& content = internal_page_content;
    // The final newline in front of "endstream" is not part of the stream data, so 100 gathered
    // bytes give a length of 99. This relies on each piece added to the content ending in a
    // newline.
    long length = content.empty() ? 0 : static_cast<long>(content.size()) - 1;
    // Page and content offsets are pushed in turn, so entry n of the list belongs to object 10 +
    // n. end_pdf needs this order.
    internal_page_offsets.push_back(internal_written);
    internal_write(f, number(p) + " 0 obj\n"
                      "  << /Type /Page\n"
                      "     /Parent 3 0 R\n"
                      "     /MediaBox [0 0 612 792]\n"
                      "     /Contents " + number(p + 1) + " 0 R\n"
                      "     /Resources << /ProcSet 4 0 R\n"
                      "                   /Font << /F1 5 0 R >>\n"
                      "                >>\n"
                      "  >>\n"
                      "endobj\n"
                      "\n");
    internal_page_offsets.push_back(internal_written);
    internal_write(f, number(p + 1) + " 0 obj\n  << /Length " + number(length) +
                          " >>\nstream\n");
    internal_write(f, content);
    internal_write(f, "endstream\nendobj\n\n");
    internal_page_content.clear();
}

// Closes the current block of columns by drawing a vertical line at the left edge of each marked
// one. It reads the widths, marks, current_line and block_start, so it must run before any of them
// changes.
void OFD_afficheur_filtre_impression::internal_rules_pdf(const std::string& indent)
{
    for (int k = 0; k < afficheur_max_columns; k++) {
        if (!mark[k])
            continue;
        std::string x = number(internal_x(k));
        // With block_start 1 and current_line 5, four lines have been printed at y 770 to 740, and
        // the line runs from 740 up to 780, one step above the first baseline.
        internal_page_content += indent + x + " " +
                                 number(790 - 10 * current_line) + " m\n" +
                                 indent + x + " " +
                                 number(790 - 10 * block_start) + " l\n" +
                                 "       S\n";
    }
}

void OFD_afficheur_filtre_impression::next_page_pdf(std::fstream& f, int)
{
    // The order matters: the rules must join the old page's content before it is flushed, and the
    // flush takes its object numbers from the counter, which may only then move on. Widths and
    // marks carry over, so a table goes on at the top of the new page.
    internal_rules_pdf("    ");
    internal_flush_page(f);
    pdf_page_counter++;
    current_line = 1;
    block_start = 1;
}

void OFD_afficheur_filtre_impression::end_pdf(std::fstream& f)
{
    internal_rules_pdf("      ");
    internal_flush_page(f);

    // Taken before the table is written, since startxref must point at the word "xref".
    long xref = internal_written;
    long objects = static_cast<long>(internal_page_offsets.size());
    std::string t = "xref\n0 6\n0000000000 65535 f \n";
    char entry[32];
    for (int i = 1; i <= 5; i++) {
        // Each entry has to be exactly 20 bytes, the space before the newline included, because
        // PDF readers find entries by multiplication.
        std::snprintf(entry, sizeof entry, "%010ld 00000 n \n",
                      internal_fixed_offsets[i]);
        t += entry;
    }
    // Objects 6 to 9 do not exist, so a second section starts at 10. Two pages give 4 objects, 10
    // to 13, and a /Size of 14, one more than the highest number.
    t += "10 " + number(objects) + "\n";
    for (long offset : internal_page_offsets) {
        std::snprintf(entry, sizeof entry, "%010ld 00000 n \n", offset);
        t += entry;
    }
    t += "\ntrailer\n  << /Size " + number(10 + objects) +
         "\n     /Root 1 0 R\n  >>\nstartxref\n" + number(xref) + "\n%%EOF\n";
    internal_write(f, t);
}

// Adds the line to internal_page_content and leaves the stream alone, because the length of the
// content has to be written before the content itself.
void OFD_afficheur_filtre_impression::pdf(std::fstream&, const std::string& line)
{
    int y = top_pdf - 10 * current_line;
    switch (typeligne(line)) {
    case 1:
        // The rules of the block that ends here need the old widths and marks, so they are drawn
        // before the new columns are parsed. current_line stays put: a column line takes no room.
        internal_rules_pdf("    ");
        block_start = current_line;
        internal_parse_columns(line);
        return;
    case 2:
        current_line = 0;
        internal_parse_columns(line);
        return;
    case 3:
        internal_page_content += "    " + number(left_margin) + " " + number(y) +
                                 " m\n    " +
                                 number(left_margin + 5 * internal_total_width()) +
                                 " " + number(y) + " l\n       S\n";
        current_line++;
        return;
    default:
        break;
    }
    // Text starts 5 units inside its column, clear of the vertical rule. Cells are cut while still
    // UTF-8 and converted afterwards, because converted bytes could be mistaken for UTF-8
    // sequences when characters are counted.
    for (const auto& cell : internal_cells(line))
        internal_page_content += "   BT\n     /F1 7 Tf\n     " +
                                 number(internal_x(cell.first) + 5) + " " +
                                 number(y) + " Td\n(" +
                                 afficheur_escape(afficheur_winansi(cell.second)) +
                                 ") Tj\n   ET\n";
    current_line++;
}

// ---- PostScript ----------------------------------------------------------------------

std::fstream& OFD_afficheur_filtre_impression::imprime_postscript(std::fstream& f)
{
    begin_postscript(f);
    // Plays the part of pdf_page_counter, which PostScript output leaves untouched.
    int breaks = 0;
    walk_pages(lines, nb_lines, [&](int i, int page) {
        if (page > breaks) {
            breaks = page;
            next_page_postscript(f, breaks);
        }
        postscript(f, lines[i]);
    });
    end_postscript(f);
    return f;
}

void OFD_afficheur_filtre_impression::begin_postscript(std::fstream& f)
{
    current_line = 1;
    block_start = 1;
    f << "%!PS-Adobe-2.0\n"
         "%%Creator: kinroll\n"
         "%%Title: tmp.ps\n"
         "%%Pages: 1\n"
         "%%PageOrder: Ascend\n"
         "%%BoundingBox: 0 0 612 792\n"
         "%%DocumentPaperSizes: a4\n"
         "%%EndComments\n"
         "a4\n"
         "/Times-Roman findfont\n"
         "7 scalefont\n"
         "setfont\n";
}

void OFD_afficheur_filtre_impression::internal_rules_postscript(std::fstream& f)
{
    for (int k = 0; k < afficheur_max_columns; k++) {
        if (!mark[k])
            continue;
        int x = internal_x(k);
        // 810 is one line step above top_ps, as 790 is above top_pdf, so the rules sit against the
        // text as they do in the PDF.
        f << "newpath " << x << " " << (810 - 10 * current_line) << " moveto "
          << x << " " << (810 - 10 * block_start) << " lineto stroke \n";
    }
}

// k is the index of the page that begins, so the first break writes 1. The rules come before
// showpage, which puts the page out; drawn later they would land on the next one.
void OFD_afficheur_filtre_impression::next_page_postscript(std::fstream& f, int k)
{
    internal_rules_postscript(f);
    f << "showpage\n"
      << "%%page : " << k << " " << k << "\n"
      << "a4\n/Times-Roman findfont\n7 scalefont\nsetfont\n";
    current_line = 1;
    block_start = 1;
}

void OFD_afficheur_filtre_impression::end_postscript(std::fstream& f)
{
    internal_rules_postscript(f);
    f << "showpage\n";
}

void OFD_afficheur_filtre_impression::postscript(std::fstream& f,
                                                 const std::string& line)
{
    int y = top_ps - 10 * current_line;
    switch (typeligne(line)) {
    case 1:
        // As in the PDF, the ending block is drawn with its old widths before the new ones replace
        // them.
        internal_rules_postscript(f);
        block_start = current_line;
        internal_parse_columns(line);
        return;
    case 2:
        current_line = 0;
        internal_parse_columns(line);
        return;
    case 3:
        f << "newpath " << left_margin << " " << y << " moveto "
          << (left_margin + 5 * internal_total_width()) << " " << y
          << " lineto stroke \n";
        current_line++;
        return;
    default:
        break;
    }
    for (const auto& cell : internal_cells(line))
        f << (internal_x(cell.first) + 5) << " " << y << " moveto ("
          << afficheur_escape(cell.second) << ") show\n";
    current_line++;
}
