#ifndef FORMS_AFFICHEUR_H
#define FORMS_AFFICHEUR_H

// Paged document viewer and its three filters (screen, PDF/PostScript, text).
//
// A document is an array of text lines with a small mark-up, decided by the
// first two characters of each line:
//   "#T..."  rule line: a horizontal rule across all columns
//   "#C..."  column line: column widths ("10T 20 " = widths 10 and 20,
//            column 0 carrying a vertical rule in print)
//   "#P..."  position line: column widths, and in print back to the top
//   other    text line: cells separated by '#'
// Text and rule lines count as page lines; a page holds 77 of them.

#include <FL/Fl_Browser.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Widget.H>
#include <FL/Fl_Window.H>

#include <fstream>
#include <list>
#include <string>
#include <vector>

// Column widths and rule marks of a column or position line. The table
// holds 15 columns; widths and marks past the 15th are dropped.
constexpr int afficheur_max_columns = 15;
constexpr int afficheur_page_lines = 77;

// ---- Screen filter -------------------------------------------------------------
class OFD_afficheur_filtre_affichage {
 public:
  OFD_afficheur_filtre_affichage(std::string* lines, int n);

  int typeligne(const std::string& line);
  // Index of the last page (the number of page breaks).
  int nb_pages();
  std::string visu_ligne(const std::string& line);
  // The screen text of page p, one '\n'-ended line per document line;
  // empty when page p does not exist.
  std::string visu_page(int p);

 private:
  std::string page_text;
  int width[afficheur_max_columns];
  char mark[afficheur_max_columns];
  int nb_lines;
  std::string* lines;
};

// ---- PDF and PostScript filter ---------------------------------------------------
class OFD_afficheur_filtre_impression {
 public:
  OFD_afficheur_filtre_impression(std::string* lines, int n);

  int typeligne(const std::string& line);

  void imprime_pdf(std::fstream& f);
  void begin_pdf(std::fstream& f);
  void next_page_pdf(std::fstream& f, int unused);
  void end_pdf(std::fstream& f);
  void pdf(std::fstream& f, const std::string& line);

  std::fstream& imprime_postscript(std::fstream& f);
  void begin_postscript(std::fstream& f);
  void next_page_postscript(std::fstream& f, int k);
  void end_postscript(std::fstream& f);
  void postscript(std::fstream& f, const std::string& line);

 private:
  std::string* lines;
  int nb_lines;
  int top_ps;
  int top_pdf;
  int pdf_page_counter;
  int left_margin;
  int width[afficheur_max_columns];
  char mark[afficheur_max_columns];
  int current_line;
  int block_start;

  // A page's content is gathered first: its /Length comes before it.
  std::string internal_page_content;
  // Bytes written to the PDF file so far, and the offsets of objects
  // 0 to 5 and 10 on.
  long internal_written;
  std::vector<long> internal_fixed_offsets;
  std::vector<long> internal_page_offsets;

  int internal_count_pages();
  int internal_total_width();
  int internal_x(int k);
  void internal_parse_columns(const std::string& line);
  // The cells of a text line as (column, text) pairs, ready to print.
  std::vector<std::pair<int, std::string>> internal_cells(const std::string& line);
  void internal_write(std::fstream& f, const std::string& text);
  void internal_flush_page(std::fstream& f);
  void internal_rules_pdf(const std::string& indent);
  void internal_rules_postscript(std::fstream& f);
};

// ---- Text filter -----------------------------------------------------------------
class OFD_afficheur_filtre_texte {
 public:
  OFD_afficheur_filtre_texte(std::string* lines, int n);

  int typeligne(const std::string& line);
  void imprime_ligne(std::fstream& f, const std::string& line);
  void imprime(std::fstream& f);

 private:
  int nb_lines;
  std::string* lines;
};

// Line kind shared by the three filters: 0 text, 1 column, 2 position, 3 rule.
int afficheur_typeligne(const std::string& line);

// PDF/PostScript string body: '\' and parentheses escaped, control bytes
// as octal escapes, so no text can end the string or break the page.
std::string afficheur_escape(const std::string& text);
// The number of bytes of the first n characters of a UTF-8 text (a byte
// that starts no well-formed sequence counts as one character).
size_t afficheur_utf8_prefix(const std::string& text, size_t n);
// A UTF-8 text in the PDF font's WinAnsiEncoding: Latin-1 and the
// Windows-1252 extras as one byte each, any other character as '?'.
std::string afficheur_winansi(const std::string& text);

// ---- Viewer ----------------------------------------------------------------------
class OFD_afficheur {
 public:
  // english: 1 for English labels, 0 for French. The window is built
  // hidden; parent (may be null) is deactivated while the viewer runs.
  OFD_afficheur(Fl_Window* parent, int english);
  ~OFD_afficheur();
  OFD_afficheur(const OFD_afficheur&) = delete;
  OFD_afficheur& operator=(const OFD_afficheur&) = delete;

  // Shows the lines until CANCEL (or a close of the window). command is
  // the program run on tmp.pdf after a PDF export, or empty.
  void activation(std::string* lines, int n, const std::string& title,
                  const std::string& command);
  void activation(std::list<std::string>& lines, const std::string& title,
                  const std::string& command);

  void visu_page();
  void page_precedente();
  void page_suivante();
  void page_numero(int p);
  void fichier_texte();
  void fichier_pdf();
  void imprime_tmp_pdf();
  void imprime_tmp_ps();

 private:
  int english;
  int page;
  OFD_afficheur_filtre_affichage* filtre_affichage;
  OFD_afficheur_filtre_impression* filtre_impression;
  OFD_afficheur_filtre_texte* filtre_texte;
  std::string commande;
  Fl_Window* window;
  Fl_Window* parent;
  Fl_Widget* title_text;
  Fl_Widget* page_text;
  Fl_Browser* list;
  Fl_Button* previous_button;
  Fl_Button* next_button;
  Fl_Button* cancel_button;
  Fl_Button* pdf_button;
  Fl_Button* text_button;
  Fl_Input* page_input;
  Fl_Button* go_button;

  void internal_delete_filters();
  void internal_message(const std::string& english_text,
                        const std::string& french_text);
};

// ---- Helpers of the viewer's exports (also used by its tests) ----------------------
// Opens name in the current directory for writing, truncated, into f,
// refusing a symbolic link or anything but a regular file in its place.
// False (f closed) when the file cannot be opened so.
bool afficheur_open_output(const char* name, std::fstream& f);
// Runs program with the given arguments (no shell: the texts are passed as
// they are) and waits for it. Its exit status, or -1 when it could not be
// started.
int afficheur_run(const std::string& program,
                  const std::vector<std::string>& arguments);

#endif
