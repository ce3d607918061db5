// xostr: convert, sort, change case and inspect tables from the shell.
#include <CLI/CLI.hpp>

#include <cstdio>

#include "commands.h"
#include "failure.h"
#include "xostr/xostr.hpp"

namespace {

using namespace xostr::cli;

constexpr const char *kVersion = "xostr 0.1.0";

// The parser keeps references to the fields of options, so the object must outlive the parse;
// main() holds it in a local variable.
void add_line_options(CLI::App &command, LineOptions &options, bool sorting) {
  // capture_default_str() takes the field's value at this moment for the help text, so defaults
  // have to be in place before the options are added.
  command.add_option("-L,--locale", options.locale,
                     "locale: sv, de, es, da, fi, no, fr, en... or country:language (46:sve)")
      ->capture_default_str();
  command.add_option("--charset", options.charset, "character set of the input and output")
      ->capture_default_str();
  command.add_option("-o,--output", options.output, "write to FILE (replaced only on success)");
  command.add_option("FILE", options.inputs, "input files; none or - is standard input");
  // The filters stop here, so a sort flag such as -u given to upper is a usage error.
  if (!sorting) return;
  command.add_flag("-f,--ignore-case", options.ignore_case, "letters that differ only in case are equal");
  command.add_flag("-a,--ignore-accents", options.ignore_accents, "letters that differ only in accents are equal");
  // The library orders digits one by one and can only move them after the
  // letters: it has no ordering of numbers by their value.
  command.add_flag("-d,--digits-last", options.digits_last,
                   "digits sort after the letters (digit by digit, not by value: b10 before b2)");
  command.add_flag("-r,--reverse", options.reverse, "the last line first");
  command.add_flag("-u,--unique", options.unique, "only the first of equal lines");
}

}  // namespace

int main(int argc, char **argv) {
  CLI::App app{"Converts, sorts and changes the case of text in national character sets.\n"};
  app.set_version_flag("--version", kVersion);
  // At most one command; none is reported after parsing, so that a word
  // that names no command is reported as such rather than as a missing one.
  app.require_subcommand(0, 1);
  app.footer(
      "Examples:\n"
      "  xostr convert -f cp850 -t utf-8 words.txt\n"
      "  xostr convert -f utf-8 -t shift_jis -o out.txt in.txt\n"
      "  xostr sort -L sv names.txt\n"
      "  xostr upper --charset cp850 < in.txt\n"
      "  xostr classify 'Å'\n"
      "  xostr tables --check\n"
      "Exit status: 0 done, 1 some input could not be converted, 2 usage or setup error.");

  ConvertOptions convert;
  bool list = false;
  auto *convert_command = app.add_subcommand("convert", "translate text between character sets");
  // Neither -f nor -t is marked as required, because "convert -l" has to parse without them. Their
  // presence is checked after parsing, once the list case is out of the way.
  convert_command->add_option("-f,--from", convert.from, "character set of the input");
  convert_command->add_option("-t,--to", convert.to, "character set of the output");
  convert_command->add_option("-o,--output", convert.output, "write to FILE (replaced only on success)");
  convert_command->add_flag("-c", convert.drop, "leave out characters that have no translation");
  convert_command->add_flag("--no-fallback", convert.no_fallback, "use no fallback translation table");
  convert_command->add_flag("-l,--list", list, "list the character sets the table library serves");
  convert_command->add_option("FILE", convert.inputs, "input files; none or - is standard input");
  convert_command->footer(
      "Character sets: a code page number (850), cpNNN, ibmNNN, windows-NNNN, shift_jis, sjis,\n"
      "gbk, uhc, big5, vexor, utf-8, utf-16le, utf-16be; case does not matter. A pair with no\n"
      "direct translation table is translated through Unicode.\n"
      "Examples:\n"
      "  xostr convert -f 850 -t utf-8 words.txt\n"
      "  xostr convert -f utf-8 -t cp932 -c -o japanese.txt text.txt\n"
      "  xostr convert -l");

  LineOptions sort;
  auto *sort_command = app.add_subcommand("sort", "sort lines by a locale's collation");
  add_line_options(*sort_command, sort, true);
  sort_command->footer("Examples:\n  xostr sort -L sv names.txt\n  xostr sort -L 49:deu -f -u -o sorted.txt words.txt");

  // The three filter commands write to the same options and the same which. That works because at
  // most one command can be given in a run.
  LineOptions map;
  LineMap which = LineMap::upper;
  struct Filter {
    const char *name;
    const char *what;
    LineMap map;
  };
  // One row makes one command. Another filter needs a row here and a LineMap value that run_map()
  // handles.
  const Filter filters[] = {{"upper", "upper-case text", LineMap::upper},
                            {"lower", "lower-case text", LineMap::lower},
                            {"strip-accents", "strip the accents of text", LineMap::strip_accents}};
  std::vector<CLI::App *> filter_commands;
  for (const Filter &filter : filters) {
    auto *command = app.add_subcommand(filter.name, filter.what);
    add_line_options(*command, map, false);
    // The std::string at the front is needed, as two character pointers cannot be joined with +.
    command->footer(std::string("Example:\n  xostr ") + filter.name + " --charset cp850 < in.txt > out.txt");
    // The callback runs during app.parse(), so which is set before run_map() reads it. m is a copy
    // of the row's value, while which is captured by reference and so must outlive the parse.
    command->callback([&which, m = filter.map] { which = m; });
    filter_commands.push_back(command);
  }

  ExploreOptions explore;
  auto *classify_command = app.add_subcommand("classify", "show what the library knows of each character");
  auto *breaks_command = app.add_subcommand("breaks", "show word starts and line-break positions");
  // Both commands fill the same explore object, again relying on there being one command per run.
  for (auto *command : {classify_command, breaks_command}) {
    // TEXT is a required argument, so these two commands do not fall back to standard input as the
    // line commands do.
    command->add_option("TEXT", explore.text, "the text, in UTF-8")->required();
    command->add_option("-L,--locale", explore.locale, "locale, as for sort")->capture_default_str();
    command->add_option("--charset", explore.charset, "character set to look at the text in")
        ->capture_default_str();
  }
  classify_command->footer("Examples:\n  xostr classify 'Ærø'\n  xostr classify --charset cp932 'ｶﾞ日'");
  breaks_command->footer("Example:\n  xostr breaks 'Hello, world (again).'");

  TablesOptions tables;
  auto *tables_command = app.add_subcommand("tables", "where the table library is and what it holds");
  tables_command->add_option("--file", tables.file, "inspect this table library file instead");
  tables_command->add_flag("--check", tables.check, "load every table and report damaged ones (exit 1)");
  tables_command->footer("Examples:\n  xostr tables\n  xostr tables --file my.tlb --check");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError &e) {
    // --help and --version also arrive here as exceptions; app.exit() prints their text and
    // returns 0, which is passed on. Other codes from the parser become 2, in keeping with the
    // exit statuses in the footer.
    const int status = app.exit(e);
    return status == 0 ? 0 : kExitSetup;
  }
  // Past this point exactly one command has been parsed, which the chain of tests below depends
  // on.
  if (app.get_subcommands().empty()) {
    std::fprintf(stderr, "xostr: no command given: convert, sort, upper, lower, strip-accents, classify, breaks "
                         "or tables (see xostr --help)\n");
    return kExitSetup;
  }
  try {
    if (convert_command->parsed()) {
      // The list is looked at first, so -l wins even when -f and -t are given as well.
      if (list) return run_list();
      if (convert.from.empty() || convert.to.empty())
        throw Failure(kExitSetup, "convert needs -f FROM and -t TO (see xostr convert --help)");
      return run_convert(convert);
    }
    if (sort_command->parsed()) return run_sort(sort);
    // The loop only finds out whether a filter was given; which filter it was is already in which.
    // For "lower" the second command matches and run_map() gets LineMap::lower.
    for (auto *command : filter_commands)
      if (command->parsed()) return run_map(which, map);
    if (classify_command->parsed()) return run_classify(explore);
    if (breaks_command->parsed()) return run_breaks(explore);
    // tables is the one command left, so it is not tested. A new command needs its own test above
    // this line, or it would end up here.
    return run_tables(tables);
  } catch (const Failure &e) {
    std::fprintf(stderr, "xostr: %s\n", e.what());
    return e.status();
  } catch (const xostr::Error &e) {
    // An error straight from the library has no exit status of its own and counts as a setup
    // error.
    std::fprintf(stderr, "xostr: %s\n", e.what());
    return kExitSetup;
  }
}
