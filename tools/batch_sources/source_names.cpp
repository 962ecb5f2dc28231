/*
 * Finds, without a compiler, which names a piece of C++ text declares for itself and which it
 * spells. ScanSource first has TLexer turn the text into identifiers and punctuation, with
 * preprocessor lines handled on the way. It then walks the tokens for calls and operator uses, and
 * last lets TDeclarations sort the namespace-scope declarations into file-local and external
 * names. The steps fill one shared TSourceNames. Comments, strings and numbers leave no token, so
 * the later steps judge by the shape of what remains.
 */
#include "source_names.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <unordered_set>

namespace batch_sources {
namespace {

// Keywords come out as Identifier too and are told apart by IsKeyword. Literals have no kind,
// since the lexer drops them.
enum class TokenKind { Identifier, Punct };

struct TToken {
  TokenKind Kind;
  std::string Text;
  bool Free = false;  // not a member's name nor one qualified by a class or namespace
};

// The cast matters: passing a negative char, as a byte above 127 can be, to the cctype functions
// is undefined behaviour.
bool IsIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// A body that stands for a skipped brace group inside a statement ("struct X {...} x;", "T t = {...};").
const std::string kBraceGroup = "{}";

// Words that IsIdent refuses as a declared name, so that "void" or "const" before a delimiter is
// not recorded. final and override are listed although the language allows them as names.
const std::unordered_set<std::string> kKeywords = {
    "alignas", "alignof", "auto", "bool", "break", "case", "catch", "char", "char8_t", "char16_t", "char32_t",
    "class", "concept", "const", "consteval", "constexpr", "constinit", "const_cast", "continue", "decltype",
    "default", "delete", "do", "double", "dynamic_cast", "else", "enum", "explicit", "export", "extern", "false",
    "float", "for", "friend", "goto", "if", "inline", "int", "long", "mutable", "namespace", "new", "noexcept",
    "nullptr", "operator", "private", "protected", "public", "register", "reinterpret_cast", "requires",
    "return", "short", "signed", "sizeof", "static", "static_assert", "static_cast", "struct", "switch",
    "template", "this", "thread_local", "throw", "true", "try", "typedef", "typeid", "typename", "union",
    "unsigned", "using", "virtual", "void", "volatile", "wchar_t", "while", "final", "override"};

bool IsKeyword(const std::string& word) { return kKeywords.count(word) != 0; }

// A statement that opens with a name in capitals and a parenthesised list is a macro's invocation
// (TEST(...), BENCHMARK(...), Q_DECLARE_METATYPE(...)), not a declaration of that name.
bool LooksLikeMacroName(const std::string& word) {
  // At least two characters, so that a short type name such as "T" before a parenthesis is not
  // taken for a macro. "TEST_F" passes, "Test" does not.
  if (word.size() < 2 || !std::isupper(static_cast<unsigned char>(word[0]))) return false;
  return std::all_of(word.begin(), word.end(), [](char c) {
    return std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) || c == '_';
  });
}

// Reads the text once from front to back. Besides the tokens it records what needs the raw text:
// mentioned words, quoted includes and macro definitions.
class TLexer {
 public:
  TLexer(std::string_view text, TSourceNames& names) : text_(text), names_(names) {}

  std::vector<TToken> Run() {
    // True until a token is met on the line. Spaces and comments leave it set, so an indented "#"
    // still opens a directive, while one in mid-line is plain punctuation.
    bool lineStart = true;
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (c == '\n') {
        lineStart = true;
        ++pos_;
      } else if (std::isspace(static_cast<unsigned char>(c))) {
        ++pos_;
      } else if (StartsWith("//")) {
        SkipLineComment();
      } else if (StartsWith("/*")) {
        SkipBlockComment();
      } else if (c == '#' && lineStart) {
        Directive();
        lineStart = true;
      } else {
        lineStart = false;
        Token();
      }
    }
    // Moves the tokens out, so a lexer is good for one run.
    return std::move(tokens_);
  }

 private:
  bool StartsWith(std::string_view s) const { return text_.substr(pos_, s.size()) == s; }

  void SkipLineComment() {
    while (pos_ < text_.size() && text_[pos_] != '\n') {
      // A backslash before the line's end carries the comment on to the next line. The final
      // newline is left for Run, which needs it to set lineStart.
      if (text_[pos_] == '\\' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') ++pos_;
      ++pos_;
    }
  }

  void SkipBlockComment() {
    const std::size_t end = text_.find("*/", pos_ + 2);
    pos_ = end == std::string_view::npos ? text_.size() : end + 2;
  }

  void SkipQuoted(char quote) {
    ++pos_;
    // An unclosed literal ends with its line, so a stray quote cannot swallow the rest of the
    // file. A backslash takes the next character with it, which keeps an escaped quote from ending
    // the literal.
    while (pos_ < text_.size() && text_[pos_] != quote && text_[pos_] != '\n') {
      if (text_[pos_] == '\\') ++pos_;
      ++pos_;
    }
    if (pos_ < text_.size()) ++pos_;
  }

  // R"delim( ... )delim"
  void SkipRawString() {
    const std::size_t open = text_.find('(', pos_);
    if (open == std::string_view::npos) {
      pos_ = text_.size();
      return;
    }
    // The closing mark is built from the delimiter: after R"x( it is )x", so a )" inside the
    // string does not end it. pos_ stands on the opening quote here.
    const std::string close = ")" + std::string(text_.substr(pos_ + 1, open - pos_ - 1)) + "\"";
    const std::size_t end = text_.find(close, open);
    pos_ = end == std::string_view::npos ? text_.size() : end + close.size();
  }

  std::string ReadIdentifier() {
    const std::size_t start = pos_;
    while (pos_ < text_.size() && IsIdentChar(text_[pos_])) ++pos_;
    return std::string(text_.substr(start, pos_ - start));
  }

  void SkipNumber() {
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      // A sign belongs to the number only after an exponent letter: "1e-5" is skipped whole, while
      // "1-5" leaves a "-" token between two numbers.
      if ((c == '+' || c == '-') && pos_ > 0 && std::string_view("eEpP").find(text_[pos_ - 1]) != std::string_view::npos) {
        ++pos_;
      } else if (IsIdentChar(c) || c == '.' || c == '\'') {
        ++pos_;
      } else {
        break;
      }
    }
  }

  void Token() {
    const char c = text_[pos_];
    if (IsIdentStart(c)) {
      std::string word = ReadIdentifier();
      if (pos_ < text_.size() && (text_[pos_] == '"' || text_[pos_] == '\'')) {
        static const std::unordered_set<std::string> prefixes = {"u8", "u", "U", "L", "R", "u8R", "uR", "UR", "LR"};
        // An encoding prefix is part of the literal, so it is neither a token nor a mention.
        // Another word standing right before a quote is kept, and the literal is skipped at the
        // next call.
        if (prefixes.count(word) != 0) {
          if (text_[pos_] == '"' && word.back() == 'R') {
            SkipRawString();
          } else {
            SkipQuoted(text_[pos_]);
          }
          return;
        }
      }
      // After "." or "->" a name is a member, and after "a::" it is looked up in a alone: no file-local
      // name of another file can be what either means.
      const bool member = !tokens_.empty() && (tokens_.back().Text == "." || tokens_.back().Text == "->" ||
                                               (tokens_.back().Text == "::" && tokens_.size() >= 2 &&
                                                (tokens_[tokens_.size() - 2].Kind == TokenKind::Identifier ||
                                                 tokens_[tokens_.size() - 2].Text == ">")));
      // "std::sort" mentions std but not sort, while "= ::sort" does mention sort. The token is
      // kept in both cases, because TDeclarations needs the qualified names to recognise member
      // definitions.
      if (!member) names_.Mentioned.insert(word);
      tokens_.push_back({TokenKind::Identifier, std::move(word), !member});
    } else if (std::isdigit(static_cast<unsigned char>(c)) ||
               (c == '.' && pos_ + 1 < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_ + 1])))) {
      SkipNumber();
    } else if (c == '"' || c == '\'') {
      SkipQuoted(c);
    } else if (StartsWith("::") || StartsWith("->")) {
      // These are the two operators kept as one token. Others come out a character at a time, so
      // the ">>" closing two template lists counts as two closers, and AddOperatorUses joins the
      // pieces again.
      tokens_.push_back({TokenKind::Punct, std::string(text_.substr(pos_, 2)), false});
      pos_ += 2;
    } else {
      tokens_.push_back({TokenKind::Punct, std::string(1, c), false});
      ++pos_;
    }
  }

  // One logical preprocessor line: its identifiers are mentioned, a #define names a macro the rest of the
  // batch would see, a quoted #include is followed, and an include guard is not a macro of its own.
  void Directive() {
    // The directive as one line, with continued lines joined and comments removed. A block comment
    // leaves a space, so the words on its two sides do not run together.
    std::string line;
    ++pos_;
    while (pos_ < text_.size() && text_[pos_] != '\n') {
      if (text_[pos_] == '\\' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') {
        pos_ += 2;
        continue;
      }
      if (StartsWith("/*")) {
        SkipBlockComment();
        line += ' ';
        continue;
      }
      if (StartsWith("//")) {
        SkipLineComment();
        break;
      }
      line += text_[pos_++];
    }
    // The cursor that skipSpace and word share, so successive calls to word read successive words.
    std::size_t i = 0;
    auto skipSpace = [&] {
      while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    };
    auto word = [&] {
      skipSpace();
      const std::size_t start = i;
      while (i < line.size() && IsIdentChar(line[i])) ++i;
      return line.substr(start, i - start);
    };
    const std::string directive = word();
    if (directive == "include") {
      skipSpace();
      // An include in angle brackets is not recorded, so its header is not followed.
      if (i < line.size() && line[i] == '"') {
        const std::size_t end = line.find('"', i + 1);
        if (end != std::string::npos) names_.Includes.push_back(line.substr(i + 1, end - i - 1));
      }
      lastIfndef_.clear();
      return;
    }
    const std::size_t rest = i;
    std::string guard;
    if (directive == "define") {
      const std::string macro = word();
      // A #define that directly follows an #ifndef of the same name is taken for an include guard
      // and records no macro.
      if (!macro.empty() && macro != lastIfndef_) {
        names_.Locals.insert(macro);
        std::string body;
        // White space is dropped, so "1 + 2" and "1+2" count as the same definition. A parameter
        // list stays in, because it is part of what must agree.
        for (std::size_t j = i; j < line.size(); ++j) {
          if (!std::isspace(static_cast<unsigned char>(line[j]))) body += line[j];
        }
        names_.Definitions[macro] = "#define " + body;
        std::size_t from = i;
        // A parenthesis touching the name opens the parameters, which are cut off: "F(a) int a;"
        // leaves " int a;". In "F (x)" the space makes the parenthesis part of the body.
        if (from < line.size() && line[from] == '(') {
          const std::size_t close = line.find(')', from);
          from = close == std::string::npos ? line.size() : close + 1;
        }
        names_.MacroBodies[macro] = line.substr(from);
      }
    } else if (directive == "ifndef") {
      guard = word();
    }
    // Empty after a directive other than #ifndef, so a #define further down is recorded even when
    // it repeats the guard's name.
    lastIfndef_ = guard;
    // Goes back to just after the directive's word, so that the name already read by word() is
    // counted as mentioned too.
    i = rest;
    // The rest of the line: every identifier is one this file spells.
    for (std::size_t j = i; j < line.size();) {
      if (line[j] == '"') {
        const std::size_t end = line.find('"', j + 1);
        j = end == std::string::npos ? line.size() : end + 1;
      } else if (IsIdentStart(line[j])) {
        const std::size_t start = j;
        while (j < line.size() && IsIdentChar(line[j])) ++j;
        names_.Mentioned.insert(line.substr(start, j - start));
        // A macro may hand on a bare function name that becomes a call where it is expanded, so
        // each word here counts as called without a parenthesis after it.
        names_.Called.insert(line.substr(start, j - start));
      } else if (std::isdigit(static_cast<unsigned char>(line[j]))) {
        while (j < line.size() && (IsIdentChar(line[j]) || line[j] == '.')) ++j;
      } else {
        ++j;
      }
    }
  }

  std::string_view text_;
  TSourceNames& names_;
  std::size_t pos_ = 0;
  std::vector<TToken> tokens_;
  // The name tested by the previous directive when that was an #ifndef, otherwise empty.
  std::string lastIfndef_;
};

// Cuts the tokens into namespace-scope statements and files the names they declare. Namespace
// bodies are entered, while function and class bodies are stepped over, so local variables and
// members do not turn up. For a header, names outside unnamed namespaces are mostly left out,
// since its includers share them; static ones still count.
class TDeclarations {
 public:
  // match_ gives the index of the closer for an opening bracket, or the token count where none was
  // found. One stack serves the three bracket kinds and does not compare them. "<" is left out, as
  // it may mean less-than.
  TDeclarations(const std::vector<TToken>& tokens, bool isHeader, TSourceNames& names)
      : tokens_(tokens), isHeader_(isHeader), names_(names), match_(tokens.size(), tokens.size()) {
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < tokens_.size(); ++i) {
      if (tokens_[i].Kind != TokenKind::Punct) continue;
      const std::string& t = tokens_[i].Text;
      if (t == "{" || t == "(" || t == "[") {
        open.push_back(i);
      } else if ((t == "}" || t == ")" || t == "]") && !open.empty()) {
        match_[open.back()] = i;
        open.pop_back();
      }
    }
  }

  void Run() { Scope(0, tokens_.size(), false, ""); }

 private:
  bool Is(std::size_t i, std::string_view text) const { return i < tokens_.size() && tokens_[i].Text == text; }
  bool IsIdent(const TToken& t) const { return t.Kind == TokenKind::Identifier && !IsKeyword(t.Text); }
  // Capped at the end of the enclosing scope, so an unclosed bracket cannot carry the scan beyond
  // it.
  std::size_t MatchOf(std::size_t i, std::size_t end) const { return std::min(match_[i], end); }

  void AddLocal(const std::string& name) {
    if (!name.empty()) names_.Locals.insert(name);
  }

  // The statements of a namespace's body (or of the file) between begin and end.
  void Scope(std::size_t begin, std::size_t end, bool anonymous, const std::string& path) {
    // The statement collected so far. A braced body inside it is replaced by the single token
    // kBraceGroup.
    std::vector<TToken> stmt;
    std::size_t i = begin;
    while (i < end) {
      const TToken& t = tokens_[i];
      if (t.Kind == TokenKind::Punct && t.Text == ";") {
        Declare(stmt, anonymous, path, false);
        stmt.clear();
        ++i;
        continue;
      }
      // The group is copied whole, so a semicolon or brace inside it, as in a lambda default
      // argument, does not end the statement.
      if (t.Kind == TokenKind::Punct && (t.Text == "(" || t.Text == "[")) {
        const std::size_t close = MatchOf(i, end);
        stmt.insert(stmt.end(), tokens_.begin() + static_cast<std::ptrdiff_t>(i),
                    tokens_.begin() + static_cast<std::ptrdiff_t>(std::min(close + 1, end)));
        i = close + 1;
        continue;
      }
      if (t.Kind == TokenKind::Punct && t.Text == "{") {
        const std::size_t close = MatchOf(i, end);
        i = Brace(stmt, i, close, anonymous, path);
        continue;
      }
      // A closer left over, for instance when both branches of an #if close the same brace, is
      // stepped over.
      if (t.Kind == TokenKind::Punct && t.Text == "}") {
        ++i;
        continue;
      }
      // A macro invocation with no semicolon of its own ends before the next declaration begins.
      if (t.Kind == TokenKind::Identifier && IsMacroInvocation(stmt)) {
        names_.Invocations.insert({stmt[0].Text, anonymous});
        stmt.clear();
      }
      stmt.push_back(t);
      ++i;
    }
    // Text may end without a semicolon, as after a last macro invocation. An empty statement is
    // ignored by Declare.
    Declare(stmt, anonymous, path, false);
  }

  bool IsMacroInvocation(const std::vector<TToken>& stmt) const {
    // The parenthesis opened after the name has to be the one that ends the statement: "TEST(a,
    // b)" qualifies, "FOO(x) bar(y)" does not.
    return stmt.size() >= 3 && LooksLikeMacroName(stmt[0].Text) && stmt[1].Text == "(" && stmt.back().Text == ")" &&
           Balanced(stmt, 1) == stmt.size() - 1;
  }

  // The index of the token closing the group opened at stmt[open] within the statement.
  static std::size_t Balanced(const std::vector<TToken>& stmt, std::size_t open) {
    int depth = 0;
    for (std::size_t i = open; i < stmt.size(); ++i) {
      const std::string& t = stmt[i].Text;
      if (t == "(" || t == "[") ++depth;
      if (t == ")" || t == "]") {
        if (--depth == 0) return i;
      }
    }
    // An unclosed group yields the statement's size, so callers that go on from there find their
    // loops finished.
    return stmt.size();
  }

  // A brace at namespace scope: a namespace of its own, a linkage block, a function's body, a class's or
  // an enumeration's body, or an initialiser. Returns where the scan goes on.
  std::size_t Brace(std::vector<TToken>& stmt, std::size_t open, std::size_t close, bool anonymous,
                    const std::string& path) {
    std::size_t first = 0;
    while (first < stmt.size() && (stmt[first].Text == "inline" || stmt[first].Text == "export")) ++first;
    if (first < stmt.size() && stmt[first].Text == "namespace") {
      std::string name;
      for (std::size_t k = first + 1; k < stmt.size(); ++k) name += stmt[k].Text;
      // Namespaces nested in an unnamed one inherit its file-local linkage. The path grows to
      // "::a::b" and is used to tell using-directives in different namespaces apart.
      Scope(open + 1, close, anonymous || name.empty(), path + "::" + (name.empty() ? "(anonymous)" : name));
      stmt.clear();
      return close + 1;
    }
    if (stmt.size() == 1 && stmt[0].Text == "extern") {  // extern "C" { ... }: its string was skipped
      // A linkage block opens no namespace, so path and anonymity pass through unchanged.
      Scope(open + 1, close, anonymous, path);
      stmt.clear();
      return close + 1;
    }
    // Has to come before the function test, which would take the brace of "x{1}" for the body. In
    // "A::A() : x{1} {" the second brace follows a brace group instead of a name, so that one is
    // the body.
    if (IsConstructorInitialiser(stmt)) {
      stmt.push_back({TokenKind::Punct, kBraceGroup, false});
      return close + 1;
    }
    const std::size_t head = SkipPrefix(stmt, 0);
    // Read from the token stream now, since the statement gets a mere placeholder for the body.
    if (head < stmt.size() && stmt[head].Text == "enum") Enumerators(stmt, head, open, close, anonymous);
    if (IsFunctionDefinition(stmt)) {
      Declare(stmt, anonymous, path, true);
      stmt.clear();
      return close + 1;
    }
    // A class body or an initialiser does not end the statement: declarators may follow, up to the
    // semicolon.
    stmt.push_back({TokenKind::Punct, kBraceGroup, false});
    return close + 1;
  }

  // "A::A() : x{1}, y{2} {": the braces after a member's name belong to the initialiser list.
  bool IsConstructorInitialiser(const std::vector<TToken>& stmt) const {
    if (stmt.empty()) return false;
    const TToken& last = stmt.back();
    if (!(last.Kind == TokenKind::Identifier || last.Text == ">")) return false;
    for (std::size_t k = 0; k + 1 < stmt.size(); ++k) {
      // "::" is a token of its own, so a lone ":" after a parenthesis is what marks the
      // initialiser list.
      if (stmt[k].Text == ")" && stmt[k + 1].Text == ":") return true;
    }
    return false;
  }

  // Skips attributes, template heads and the specifiers that say nothing of the kind of declaration.
  std::size_t SkipPrefix(const std::vector<TToken>& stmt, std::size_t k) const {
    // Loops because prefixes can follow one another, as in "template <class T> [[nodiscard]] int
    // f()".
    for (;;) {
      if (k + 1 < stmt.size() && stmt[k].Text == "[" && stmt[k + 1].Text == "[") {
        k = Balanced(stmt, k) + 1;
      } else if (k < stmt.size() && stmt[k].Text == "template") {
        ++k;
        if (k < stmt.size() && stmt[k].Text == "<") {
          int depth = 0;
          for (; k < stmt.size(); ++k) {
            // Parenthesised parts are jumped over, so the ">" in "template <bool B = (1 > 0)>"
            // does not close the head early.
            if (stmt[k].Text == "(" || stmt[k].Text == "[") {
              k = Balanced(stmt, k);
              continue;
            }
            if (stmt[k].Text == "<") ++depth;
            if (stmt[k].Text == ">" && --depth == 0) {
              ++k;
              break;
            }
          }
        }
      } else {
        return k;
      }
    }
  }

  bool IsFunctionDefinition(const std::vector<TToken>& stmt) const {
    const std::size_t head = SkipPrefix(stmt, 0);
    if (head >= stmt.size()) return false;
    static const std::unordered_set<std::string> notFunctions = {"class", "struct", "union", "enum",
                                                                 "typedef", "using", "namespace"};
    // The first telling token decides: "int f() {" reaches "(" first, while "auto f = [](int) {"
    // reaches "=" first and is a variable.
    for (std::size_t k = head; k < stmt.size(); ++k) {
      const std::string& t = stmt[k].Text;
      if (notFunctions.count(t) != 0 || t == "=" || t == kBraceGroup) return false;
      if (t == "(") return true;
    }
    return false;
  }

  void Enumerators(const std::vector<TToken>& stmt, std::size_t head, std::size_t open, std::size_t close,
                   bool anonymous) {
    // Enumerators of a scoped enumeration are reached through its name, so they cannot meet
    // another file's names.
    if (head + 1 < stmt.size() && (stmt[head + 1].Text == "class" || stmt[head + 1].Text == "struct")) return;
    if (isHeader_ && !anonymous) return;
    // Set at the start and after a comma, so values are passed over: "{ A = B, C }" records A and
    // C but not B.
    bool expectName = true;
    for (std::size_t k = open + 1; k < close; ++k) {
      const TToken& t = tokens_[k];
      if (t.Text == "(" || t.Text == "[" || t.Text == "{") {
        k = MatchOf(k, close);
        continue;
      }
      if (t.Text == ",") {
        expectName = true;
      } else if (expectName && t.Kind == TokenKind::Identifier) {
        AddLocal(t.Text);
        expectName = false;
      } else {
        expectName = false;
      }
    }
  }

  // One statement at namespace scope. definition: a function's body follows it.
  void Declare(const std::vector<TToken>& stmt, bool anonymous, const std::string& path, bool definition) {
    std::size_t k = SkipPrefix(stmt, 0);
    if (k >= stmt.size()) return;
    const std::string& first = stmt[k].Text;
    if (first == "using") {
      Using(stmt, k + 1, anonymous, path);
      return;
    }
    if (first == "namespace") {  // namespace alias
      if (k + 1 < stmt.size() && (!isHeader_ || anonymous)) {
        AddLocal(stmt[k + 1].Text);
        // An alias is used in front of "::", and ScanSource puts names followed by "::" in Called.
        // Filing it with the functions makes Called the set it is looked up in.
        names_.LocalFunctions.insert(stmt[k + 1].Text);
        Define(stmt[k + 1].Text, "namespace", stmt, k + 2);
      }
      return;
    }
    if (LooksLikeMacroName(first) && k + 1 < stmt.size() && stmt[k + 1].Text == "(") {
      names_.Invocations.insert({first, anonymous});
      return;
    }
    // static_assert declares nothing, and the other two are taken as naming something defined
    // elsewhere.
    if (first == "static_assert" || first == "friend" || first == "extern") return;
    if (first == "typedef") {
      Typedef(stmt, k, anonymous);
      return;
    }
    bool isStatic = false, isConst = false, isInline = false;
    std::size_t typeKeyword = stmt.size();
    for (std::size_t j = k; j < stmt.size(); ++j) {
      const std::string& t = stmt[j].Text;
      if (t == "static") isStatic = true;
      if (t == "const" || t == "constexpr" || t == "constinit") isConst = true;
      if (t == "inline") isInline = true;
      if (t == "class" || t == "struct" || t == "union" || t == "enum") {
        typeKeyword = j;
        break;
      }
      // Stops where the specifiers and the name end, so a const in a parameter list does not make
      // a function count as constant.
      if (t == "(" || t == "=" || t == kBraceGroup) break;
    }
    if (typeKeyword < stmt.size()) {
      TypeDefinition(stmt, typeKeyword, anonymous);
      return;
    }
    Declarators(stmt, k, anonymous, isStatic, isConst, isInline, definition);
  }

  // An alias's target as spelt; a template's arguments may be numbers, which the tokens leave out, so an
  // alias to a template instance is never taken as the same as another.
  void Define(const std::string& name, const std::string& kind, const std::vector<TToken>& stmt, std::size_t from) {
    // The kind comes first, so an alias and a macro of one name do not compare equal. "using Id =
    // int;" is stored as "using = int".
    std::string target = kind;
    for (std::size_t j = from; j < stmt.size(); ++j) {
      if (stmt[j].Text == "<" || stmt[j].Text == kBraceGroup) return;
      target += " " + stmt[j].Text;
    }
    names_.Definitions[name] = target;
  }

  void Using(const std::vector<TToken>& stmt, std::size_t k, bool anonymous, const std::string& path) {
    if (k < stmt.size() && stmt[k].Text == "namespace") {
      std::string target;
      for (std::size_t j = k + 1; j < stmt.size(); ++j) target += stmt[j].Text;
      // The namespace is part of the entry: in namespace a, "using namespace std;" gives "::a
      // std", which differs from the same directive at file scope. Headers are recorded too, as
      // this comes before the header test.
      names_.Directives.insert(path + " " + target);
      return;
    }
    if (isHeader_ && !anonymous) return;
    if (k + 1 < stmt.size() && stmt[k + 1].Text == "=") {
      AddLocal(stmt[k].Text);
      Define(stmt[k].Text, "using", stmt, k + 1);
      return;
    }
    // "using a::b;" names an entity declared elsewhere: a later file that spells b means that one too,
    // and a file with a b of its own lists it itself.
  }

  void Typedef(const std::vector<TToken>& stmt, std::size_t k, bool anonymous) {
    if (isHeader_ && !anonymous) return;
    // The function pointer form comes first because its name stands in the middle: "typedef void
    // (*Handler)(int);" declares Handler. Otherwise the name is the last identifier that is not a
    // keyword, array bounds aside.
    for (std::size_t j = k; j + 2 < stmt.size(); ++j) {
      if (stmt[j].Text == "(" && stmt[j + 1].Text == "*" && stmt[j + 2].Kind == TokenKind::Identifier) {
        AddLocal(stmt[j + 2].Text);
        return;
      }
    }
    for (std::size_t j = stmt.size(); j > k; --j) {
      if (stmt[j - 1].Text == "]") {
        // typedef T Name[3];
        while (j > k && stmt[j - 1].Text != "[") --j;
        // The loop's own step then passes the "[" and arrives at the name before it.
        continue;
      }
      if (IsIdent(stmt[j - 1])) {
        AddLocal(stmt[j - 1].Text);
        return;
      }
    }
  }

  // class/struct/union/enum Name ... : a type of the file's own when it has a body here.
  void TypeDefinition(const std::vector<TToken>& stmt, std::size_t kw, bool anonymous) {
    const bool hasBody = std::any_of(stmt.begin() + static_cast<std::ptrdiff_t>(kw), stmt.end(),
                                     [](const TToken& t) { return t.Text == kBraceGroup; });
    // A forward declaration has no body and may be repeated in many files, so it is not a type of
    // this file's own.
    if (!hasBody || (isHeader_ && !anonymous)) return;
    std::size_t j = kw + 1;
    if (stmt[kw].Text == "enum" && j < stmt.size() && (stmt[j].Text == "class" || stmt[j].Text == "struct")) ++j;
    j = SkipPrefix(stmt, j);
    while (j < stmt.size() && (stmt[j].Text == "alignas" || stmt[j].Text == "(")) {
      j = stmt[j].Text == "(" ? Balanced(stmt, j) + 1 : j + 1;
    }
    // A name followed by "::" is the enclosing class of a nested type defined outside it, as in
    // "struct A::B {", and is not declared here.
    if (j < stmt.size() && IsIdent(stmt[j]) && !(j + 1 < stmt.size() && stmt[j + 1].Text == "::")) AddLocal(stmt[j].Text);
    // struct {...} kName, kOther;
    std::size_t body = kw;
    while (body < stmt.size() && stmt[body].Text != kBraceGroup) ++body;
    for (std::size_t d = body + 1; d < stmt.size(); ++d) {
      if (IsIdent(stmt[d]) && (d + 1 == stmt.size() || stmt[d + 1].Text == "=" || stmt[d + 1].Text == "," ||
                               stmt[d + 1].Text == "[" || stmt[d + 1].Text == kBraceGroup)) {
        if (anonymous || !isHeader_) AddLocal(stmt[d].Text);
      }
    }
  }

  // Walks the declarators of one statement and takes the identifier standing before a delimiter as
  // the name. In "static int a = b, c[2];" the "=" yields a, b is passed over as part of an
  // initialiser, the comma resets that, and "[" yields c.
  void Declarators(const std::vector<TToken>& stmt, std::size_t k, bool anonymous, bool isStatic, bool isConst,
                   bool isInline, bool definition) {
    int angle = 0;
    bool afterInitialiser = false;
    for (std::size_t j = k; j < stmt.size(); ++j) {
      const std::string& t = stmt[j].Text;
      if (t == "operator") {
        // Built without spaces, as in "operator==", which is the spelling AddOperatorUses
        // produces; the two have to agree for a use to be found.
        std::string name = "operator";
        std::size_t e = j + 1;
        // The first parenthesis here belongs to the operator's name, and the one after its closer
        // starts the parameters.
        if (e < stmt.size() && stmt[e].Text == "(") name += stmt[e++].Text;  // operator()
        while (e < stmt.size() && stmt[e].Text != "(") name += stmt[e++].Text;
        const bool qualified = j > 0 && stmt[j - 1].Text == "::";
        if (!qualified) Name(name, true, anonymous, isStatic, isConst, isInline, definition);
        return;
      }
      // Counts template brackets, so the comma in "std::map<int, int> m" does not separate
      // declarators. Inside an initialiser "<" may be a comparison and is not counted.
      if (!afterInitialiser && t == "<") ++angle;
      if (!afterInitialiser && t == ">" && angle > 0) --angle;
      const bool delimiter = t == "(" || t == "=" || t == "[" || t == "," || t == kBraceGroup || t == ":";
      if (angle == 0 && delimiter && j > k && !afterInitialiser) {
        const TToken& before = stmt[j - 1];
        const bool qualified = j >= 2 && stmt[j - 2].Text == "::";
        if (IsIdent(before) && !qualified) {
          // "const T name(args)" is an object built in place; without const a parenthesis starts parameters.
          const bool function = t == "(" && !isConst;
          // A variable's declaration is its definition here, since extern statements were turned
          // away in Declare. A function needs a body for that.
          Name(before.Text, function, anonymous, isStatic, isConst, isInline, definition || !function);
          if (function) return;
        } else if (t == "(" && qualified) {
          return;  // a member's definition
        }
      }
      if (t == "(" || t == "[") {
        j = Balanced(stmt, j);
        continue;
      }
      if (t == "=") afterInitialiser = true;
      if (t == "," && angle == 0) {
        afterInitialiser = false;
        // the next declarator's name comes before its own delimiter
      }
    }
    if (!stmt.empty() && !afterInitialiser) {
      const TToken& last = stmt.back();
      const bool qualified = stmt.size() >= 2 && stmt[stmt.size() - 2].Text == "::";
      // A last name with no delimiter after it, as in "int count;" or the b of "int a, b;". Two
      // tokens are required, so that a lone identifier is not read as a type and a name.
      if (IsIdent(last) && !qualified && stmt.size() - k >= 2) {
        Name(last.Text, false, anonymous, isStatic, isConst, isInline, true);
      }
    }
  }

  // Sorts one declared name by its linkage. The tests depend on their order: unnamed namespaces
  // and static count even in a header, the rest of a header is shared and ignored, and what is
  // left belongs to a source file.
  void Name(const std::string& name, bool function, bool anonymous, bool isStatic, bool isConst, bool isInline,
            bool definition) {
    if (anonymous || isStatic) {
      AddLocal(name);
      if (function) names_.LocalFunctions.insert(name);
      return;
    }
    if (isHeader_) return;
    // An inline constant has external linkage, so it goes on to the test below.
    if (!function && isConst && !isInline) {
      AddLocal(name);  // a namespace-scope constant has internal linkage
      return;
    }
    // A prototype is not recorded, because several files may declare the same function.
    if (definition) names_.Externals.insert(name);
  }

  const std::vector<TToken>& tokens_;
  bool isHeader_;
  TSourceNames& names_;
  std::vector<std::size_t> match_;
};

// The operator functions an expression beginning at token i may call: "a += b" may call a file-local
// operator+= (or operator+ and operator= where the tokens stood apart), "f(x)" an operator(), "v[i]" an
// operator[], "new T" an operator new. Spacing is not kept in the tokens, so every run of up to three
// punctuation tokens is taken as one operator where it spells one.
void AddOperatorUses(const std::vector<TToken>& tokens, std::size_t i, TSourceNames& names) {
  static const std::unordered_set<std::string> kOperators = {
      "+", "-", "*", "/", "%", "^", "&", "|", "~", "!", "=", "<", ">", ",", "+=", "-=", "*=", "/=", "%=", "^=",
      "&=", "|=", "<<", ">>", ">>=", "<<=", "==", "!=", "<=", ">=", "<=>", "&&", "||", "++", "--", "->*", "->"};
  auto use = [&](const std::string& op) {
    // C++20 rewrites a != b to !(a == b), and a < b (>, <=, >=) to (a <=> b) < 0: each is also a use of the
    // operator it may be rewritten to.
    const std::string rewritten = op == "!=" ? "==" : op == "<" || op == ">" || op == "<=" || op == ">=" ? "<=>" : "";
    for (const std::string& name : {op, rewritten}) {
      if (name.empty()) continue;
      names.Mentioned.insert("operator" + name);
      names.Called.insert("operator" + name);
    }
  };
  const TToken& first = tokens[i];
  if (first.Kind == TokenKind::Identifier) {
    if (first.Text == "new" || first.Text == "delete") {
      use(first.Text);
      // What follows is not examined, so the array form is counted along with the plain one.
      use(first.Text + "[]");
    }
    return;
  }
  if (first.Text == "(") use("()");
  if (first.Text == "[") use("[]");
  std::string op;
  // For "a += b" the walk from "+" adds operator+ and operator+=, and the next call, starting at
  // "=", adds operator=. "->" is one token already, so "->*" takes two.
  for (std::size_t k = i; k < tokens.size() && k < i + 3 && tokens[k].Kind == TokenKind::Punct; ++k) {
    op += tokens[k].Text;
    if (kOperators.count(op) != 0) use(op);
  }
}

}  // namespace

TSourceNames ScanSource(std::string_view text, bool isHeader) {
  TSourceNames names;
  const std::vector<TToken> tokens = TLexer(text, names).Run();
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    AddOperatorUses(tokens, i, names);
    if (!tokens[i].Free) continue;
    // "::" counts as a call for the sake of namespace aliases, which are filed with the local
    // functions.
    const bool called = i + 1 < tokens.size() && (tokens[i + 1].Text == "(" || tokens[i + 1].Text == "::");
    // A function whose address is taken can be met without a parenthesis after it. A binary "&"
    // matches as well, which can do no more than add a name to Called.
    const bool addressed = i > 0 && tokens[i - 1].Text == "&";
    if (called || addressed) names.Called.insert(tokens[i].Text);
  }
  TDeclarations(tokens, isHeader, names).Run();
  // Declared names count as spelt and called, so two files that each define a static Helper meet
  // even if neither calls it. It also brings in operator functions, whose joined names are not
  // single words to the lexer.
  names.Mentioned.insert(names.Locals.begin(), names.Locals.end());
  names.Mentioned.insert(names.Externals.begin(), names.Externals.end());
  names.Called.insert(names.Locals.begin(), names.Locals.end());
  names.Called.insert(names.Externals.begin(), names.Externals.end());
  return names;
}

}  // namespace batch_sources
