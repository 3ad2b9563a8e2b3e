/*
 * Turns a filter text into a tree of nodes once and then evaluates that tree against field values
 * that the caller supplies through a callback. The constructor runs the tokenizer and a recursive
 * descent parser, so syntax errors are thrown there as EDatabaseError. Evaluation walks the
 * finished tree without changing it and asks the callback for a name whenever it reaches one.
 * Unknown fields, conditions that are not boolean and division by zero therefore come to light
 * only during evaluation. A test of a condition is an evaluation whose null result counts as
 * false.
 */
#include "objects/filter_expression.h"

#include <cmath>
#include <vector>

#include "objects/fields.h"
#include "objects/number_text.h"
#include "objects/strings.h"

namespace pasrun {

namespace {

enum class Tok : std::uint8_t { kEnd, kName, kNumber, kText, kOp, kOpen, kClose, kComma };

struct Token {
  Tok kind = Tok::kEnd;
  std::string text;  // names and texts as written; operators upper case
  std::size_t pos = 0;
};

bool identStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
// The dot is allowed after the first character, so a name such as A.B becomes one token.
bool identPart(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.'; }

// Being noreturn lets callers such as factor end with this call instead of a return value.
[[noreturn]] void invalid(const std::string& what) { throw EDatabaseError("Invalid filter expression: " + what); }

std::vector<Token> tokenize(const std::string& s) {
  std::vector<Token> out;
  std::size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      ++i;
      continue;
    }
    Token t;
    t.pos = i;
    if (c == '\'') {
      t.kind = Tok::kText;
      ++i;
      for (;;) {
        if (i >= s.size()) invalid("a text is not closed");
        if (s[i] == '\'') {
          // A doubled quote stands for one quote inside the text: 'it''s' gives it's. The check
          // has to come before the closing case, or the text would end at the first of the two.
          if (i + 1 < s.size() && s[i + 1] == '\'') {
            t.text.push_back('\'');
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        t.text.push_back(s[i++]);
      }
    } else if (c == '[' || c == '"') {
      const char close = c == '[' ? ']' : '"';
      const std::size_t end = s.find(close, i + 1);
      // Everything up to the next closing character belongs to the name, spaces included. There is
      // no escape, so a name cannot contain its own closing character.
      if (end == std::string::npos) invalid("a field name is not closed");
      t.kind = Tok::kName;
      t.text = s.substr(i + 1, end - i - 1);
      i = end + 1;
    } else if (std::isdigit(static_cast<unsigned char>(c)) ||
               (c == '.' && i + 1 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1])))) {
      // Only the extent of the number is found here; whether it is well formed is decided in
      // factor. A sign is not part of it, except after the exponent letter: -5 becomes an operator
      // and a number.
      t.kind = Tok::kNumber;
      while (i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == '.')) t.text.push_back(s[i++]);
      if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        t.text.push_back(s[i++]);
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) t.text.push_back(s[i++]);
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) t.text.push_back(s[i++]);
      }
    } else if (identStart(c)) {
      t.kind = Tok::kName;
      while (i < s.size() && identPart(s[i])) t.text.push_back(s[i++]);
    } else if (c == '(') {
      t.kind = Tok::kOpen;
      ++i;
    } else if (c == ')') {
      t.kind = Tok::kClose;
      ++i;
    } else if (c == ',') {
      t.kind = Tok::kComma;
      ++i;
    } else {
      t.kind = Tok::kOp;
      // The two-character operators must come before their one-character beginnings, since the
      // first match wins. With "<" ahead of "<=", the text <= would be split into two tokens.
      static const char* const kOps[] = {"<>", "<=", ">=", "!=", "=", "<", ">", "+", "-", "*", "/"};
      for (const char* op : kOps) {
        const std::size_t n = std::char_traits<char>::length(op);
        if (s.compare(i, n, op) == 0) {
          t.text = op;
          break;
        }
      }
      if (t.text.empty()) invalid(std::string("unexpected '") + c + "'");
      i += t.text.size();
      // Both spellings of "not equal" become one here, so the parser and the evaluation need to
      // know only "<>".
      if (t.text == "!=") t.text = "<>";
    }
    out.push_back(std::move(t));
  }
  // The closing kEnd token guarantees that the list is never empty and gives the parser something
  // to look at after the last real token.
  out.push_back(Token{Tok::kEnd, {}, s.size()});
  return out;
}

// Keywords have no token kind of their own; they are names that the parser recognises by position.
// A quoted text 'OR' has kind kText and so never matches.
bool isWord(const Token& t, const char* word) { return t.kind == Tok::kName && compareTextAscii(t.text, word) == 0; }

}  // namespace

// One step of the expression. Unary kinds and functions use args[0], binary kinds args[0] and
// args[1], and kIn keeps the tested value in args[0] with the list behind it. A kConstant whose
// constant was never set stands for NULL.
struct FilterExpression::Node {
  enum class Kind : std::uint8_t {
    kConstant,
    kName,
    kNot,
    kNegate,
    kAnd,
    kOr,
    kCompare,
    kIsNull,
    kLike,
    kIn,
    kArith,
    kFunction
  };
  Kind kind = Kind::kConstant;
  FieldValue constant;
  std::string text;  // name, operator or function
  // Set for IS NOT NULL, NOT LIKE and NOT IN only; a leading NOT gets a kNot node instead.
  bool negated = false;
  std::vector<std::unique_ptr<Node>> args;
};

namespace {

using Node = FilterExpression::Node;
using NodePtr = std::unique_ptr<Node>;

NodePtr make(Node::Kind k) {
  auto n = std::make_unique<Node>();
  n->kind = k;
  return n;
}

// Each level of precedence has its method, which calls the next tighter one: OR, AND, NOT,
// comparison, + and -, * and /, then signs and operands. So A = 1 OR B = 2 AND C = 3 becomes an OR
// whose right side is the AND.
class Parser {
 public:
  explicit Parser(const std::string& text) : toks_(tokenize(text)) {}

  NodePtr parse() {
    NodePtr n = orExpr();
    // Tokens left over mean the text did not form one expression. In A = 1 = 2 the second "=" ends
    // up here, because comparison takes only one operator.
    if (peek().kind != Tok::kEnd) invalid("unexpected '" + describe(peek()) + "'");
    return n;
  }

 private:
  const Token& peek() const { return toks_[at_]; }
  // Stays on the kEnd token once it is reached, so peek remains in range however often this is
  // called.
  const Token& take() { return toks_[at_ < toks_.size() - 1 ? at_++ : at_]; }
  static std::string describe(const Token& t) {
    switch (t.kind) {
      case Tok::kOpen:
        return "(";
      case Tok::kClose:
        return ")";
      case Tok::kComma:
        return ",";
      case Tok::kText:
        return "'" + t.text + "'";
      case Tok::kEnd:
        return "end";
      default:
        return t.text;
    }
  }

  NodePtr orExpr() {
    NodePtr left = andExpr();
    while (isWord(peek(), "OR")) {
      take();
      NodePtr n = make(Node::Kind::kOr);
      n->args.push_back(std::move(left));
      n->args.push_back(andExpr());
      // The finished node becomes the left side of the next one, so A OR B OR C groups as (A OR B)
      // OR C. The other loops of this shape group the same way, which matters for 7 - 2 - 1.
      left = std::move(n);
    }
    return left;
  }

  NodePtr andExpr() {
    NodePtr left = notExpr();
    while (isWord(peek(), "AND")) {
      take();
      NodePtr n = make(Node::Kind::kAnd);
      n->args.push_back(std::move(left));
      n->args.push_back(notExpr());
      left = std::move(n);
    }
    return left;
  }

  NodePtr notExpr() {
    if (isWord(peek(), "NOT")) {
      take();
      NodePtr n = make(Node::Kind::kNot);
      // Calling itself permits NOT NOT A. As the operand is a whole comparison, NOT A = 1 means
      // NOT (A = 1).
      n->args.push_back(notExpr());
      return n;
    }
    return comparison();
  }

  NodePtr comparison() {
    NodePtr left = additive();
    const Token& t = peek();
    if (t.kind == Tok::kOp &&
        (t.text == "=" || t.text == "<>" || t.text == "<" || t.text == ">" || t.text == "<=" || t.text == ">=")) {
      NodePtr n = make(Node::Kind::kCompare);
      n->text = take().text;
      n->args.push_back(std::move(left));
      n->args.push_back(additive());
      return n;
    }
    if (isWord(t, "IS")) {
      take();
      NodePtr n = make(Node::Kind::kIsNull);
      if (isWord(peek(), "NOT")) {
        take();
        n->negated = true;
      }
      if (!isWord(peek(), "NULL")) invalid("NULL expected after IS");
      take();
      n->args.push_back(std::move(left));
      return n;
    }
    bool negated = false;
    // Looking one token ahead is in range because t is a name and kEnd still follows it. NOT is
    // consumed only when LIKE or IN comes next.
    if (isWord(t, "NOT") && (isWord(toks_[at_ + 1], "LIKE") || isWord(toks_[at_ + 1], "IN"))) {
      take();
      negated = true;
    }
    if (isWord(peek(), "LIKE")) {
      take();
      NodePtr n = make(Node::Kind::kLike);
      n->negated = negated;
      n->args.push_back(std::move(left));
      n->args.push_back(additive());
      return n;
    }
    if (isWord(peek(), "IN")) {
      take();
      NodePtr n = make(Node::Kind::kIn);
      n->negated = negated;
      n->args.push_back(std::move(left));
      if (take().kind != Tok::kOpen) invalid("'(' expected after IN");
      // The list needs at least one item: for IN () the operand parser meets ")" and throws. An
      // unclosed list stops too, since kEnd is neither a comma nor a bracket.
      for (;;) {
        n->args.push_back(additive());
        const Token& sep = take();
        if (sep.kind == Tok::kClose) break;
        if (sep.kind != Tok::kComma) invalid("',' or ')' expected");
      }
      return n;
    }
    return left;
  }

  NodePtr additive() {
    NodePtr left = term();
    while (peek().kind == Tok::kOp && (peek().text == "+" || peek().text == "-")) {
      NodePtr n = make(Node::Kind::kArith);
      n->text = take().text;
      n->args.push_back(std::move(left));
      n->args.push_back(term());
      left = std::move(n);
    }
    return left;
  }

  NodePtr term() {
    NodePtr left = factor();
    while (peek().kind == Tok::kOp && (peek().text == "*" || peek().text == "/")) {
      NodePtr n = make(Node::Kind::kArith);
      n->text = take().text;
      n->args.push_back(std::move(left));
      n->args.push_back(factor());
      left = std::move(n);
    }
    return left;
  }

  NodePtr factor() {
    const Token t = take();
    switch (t.kind) {
      case Tok::kNumber: {
        NodePtr n = make(Node::Kind::kConstant);
        std::int64_t i = 0;
        double d = 0;
        // Digits alone become an integer if parseInteger accepts them; otherwise the text is tried
        // as a real. A dot or exponent always makes a real, so 1e3 is not an integer constant.
        if (t.text.find_first_of(".eE") == std::string::npos && numtext::parseInteger(t.text, i))
          n->constant = FieldValue::integer(i);
        else if (numtext::parseFloat(t.text, d))
          n->constant = FieldValue::real(d);
        else
          invalid("'" + t.text + "' is no number");
        return n;
      }
      case Tok::kText: {
        NodePtr n = make(Node::Kind::kConstant);
        n->constant = FieldValue::text(t.text);
        return n;
      }
      case Tok::kOpen: {
        NodePtr n = orExpr();
        if (take().kind != Tok::kClose) invalid("')' expected");
        return n;
      }
      case Tok::kOp:
        if (t.text == "-" || t.text == "+") {
          // The sign applies to the next factor only, so -2 * 3 is (-2) * 3, and repeated signs
          // nest.
          NodePtr operand = factor();
          if (t.text == "+") return operand;
          NodePtr n = make(Node::Kind::kNegate);
          n->args.push_back(std::move(operand));
          return n;
        }
        break;
      case Tok::kName: {
        if (compareTextAscii(t.text, "TRUE") == 0 || compareTextAscii(t.text, "FALSE") == 0) {
          NodePtr n = make(Node::Kind::kConstant);
          n->constant = FieldValue::boolean(compareTextAscii(t.text, "TRUE") == 0);
          return n;
        }
        if (compareTextAscii(t.text, "NULL") == 0) return make(Node::Kind::kConstant);
        // A name directly before "(" is a function call. The function name is stored in upper case
        // because eval compares it exactly, and a comma after the one argument is rejected.
        if (peek().kind == Tok::kOpen) {
          std::string fn = t.text;
          for (char& c : fn) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
          if (fn != "UPPER" && fn != "LOWER" && fn != "TRIM") invalid("unknown function " + t.text);
          take();
          NodePtr n = make(Node::Kind::kFunction);
          n->text = fn;
          n->args.push_back(orExpr());
          if (take().kind != Tok::kClose) invalid("')' expected");
          return n;
        }
        NodePtr n = make(Node::Kind::kName);
        n->text = t.text;
        return n;
      }
      default:
        break;
    }
    invalid("unexpected '" + describe(t) + "'");
  }

  std::vector<Token> toks_;
  std::size_t at_ = 0;
};

// LIKE with % (any text) and _ (one character), without letter case.
bool like(const std::string& s, const std::string& p, std::size_t si = 0, std::size_t pi = 0) {
  while (pi < p.size()) {
    // A run of "%" acts as one. At the end of the pattern it accepts any rest; otherwise the
    // remaining pattern is tried at each position, the end of the text included. For "abc" and
    // "a%c", the "c" fails at "b", then matches at the last character.
    if (p[pi] == '%') {
      while (pi < p.size() && p[pi] == '%') ++pi;
      if (pi == p.size()) return true;
      for (std::size_t k = si; k <= s.size(); ++k)
        if (like(s, p, k, pi)) return true;
      return false;
    }
    if (si >= s.size()) return false;
    const auto a = static_cast<unsigned char>(s[si]), b = static_cast<unsigned char>(p[pi]);
    if (p[pi] != '_' && std::toupper(a) != std::toupper(b)) return false;
    ++si;
    ++pi;
  }
  // The pattern is used up, so the text must be too: "ab" does not match "abc".
  return si == s.size();
}

// Null counts as false, and any other value must be boolean. A number is not taken as a condition,
// even when it is nonzero.
bool isTrue(const FieldValue& v) {
  if (v.isNull()) return false;
  if (v.kind() != ValueKind::kBoolean) throw EDatabaseError("Invalid filter expression: a condition is expected");
  return v.integerPart() != 0;
}

// Null passes through NOT, negation, arithmetic and functions, while comparisons, LIKE and IN turn
// it into false. With A null, NOT (A = 1) is therefore true.
FieldValue eval(const Node& n, const FilterExpression::Resolver& resolve) {
  using K = Node::Kind;
  switch (n.kind) {
    case K::kConstant:
      return n.constant;
    case K::kName: {
      FieldValue v;
      if (!resolve(n.text, v)) throw EDatabaseError("Field '" + n.text + "' not found");
      return v;
    }
    case K::kNot: {
      const FieldValue v = eval(*n.args[0], resolve);
      return v.isNull() ? FieldValue() : FieldValue::boolean(!isTrue(v));
    }
    case K::kNegate: {
      const FieldValue v = eval(*n.args[0], resolve);
      if (v.isNull()) return v;
      if (v.kind() == ValueKind::kInteger) return FieldValue::integer(-v.integerPart());
      return FieldValue::real(-v.toDouble());
    }
    case K::kAnd:
      // The right side is evaluated only if the left is true, so errors in it can stay hidden.
      // Null counts as false here, and the result is never null; OR works likewise.
      return FieldValue::boolean(isTrue(eval(*n.args[0], resolve)) && isTrue(eval(*n.args[1], resolve)));
    case K::kOr:
      return FieldValue::boolean(isTrue(eval(*n.args[0], resolve)) || isTrue(eval(*n.args[1], resolve)));
    case K::kIsNull:
      return FieldValue::boolean(eval(*n.args[0], resolve).isNull() != n.negated);
    case K::kCompare: {
      const FieldValue a = eval(*n.args[0], resolve);
      // "= Null" / "<> Null" test for null.
      if (n.args[1]->kind == K::kConstant && n.args[1]->constant.isNull() && (n.text == "=" || n.text == "<>"))
        return FieldValue::boolean(a.isNull() == (n.text == "="));
      // Only a literal NULL on the right tests for null. A null from a field, or NULL written on
      // the left, makes every operator give false, "<>" included.
      const FieldValue b = eval(*n.args[1], resolve);
      if (a.isNull() || b.isNull()) return FieldValue::boolean(false);
      // A text constant ending in '*' is a prefix.
      if ((n.text == "=" || n.text == "<>") && n.args[1]->kind == K::kConstant && b.kind() == ValueKind::kText &&
          !b.stringPart().empty() && b.stringPart().back() == '*') {
        // With 'Sm*' the prefix is Sm, which matches Smith but not smith, as letter case counts
        // here, unlike in LIKE. A lone '*' matches every value that is not null. Text from a field
        // gets no such treatment.
        const std::string prefix = b.stringPart().substr(0, b.stringPart().size() - 1);
        const std::string s = a.toText();
        const bool match = s.compare(0, prefix.size(), prefix) == 0 && s.size() >= prefix.size();
        return FieldValue::boolean(match == (n.text == "="));
      }
      const int c = compareFieldValues(a, b);
      bool r = false;
      if (n.text == "=")
        r = c == 0;
      else if (n.text == "<>")
        r = c != 0;
      else if (n.text == "<")
        r = c < 0;
      else if (n.text == ">")
        r = c > 0;
      else if (n.text == "<=")
        r = c <= 0;
      else
        r = c >= 0;
      return FieldValue::boolean(r);
    }
    case K::kLike: {
      const FieldValue a = eval(*n.args[0], resolve), p = eval(*n.args[1], resolve);
      if (a.isNull() || p.isNull()) return FieldValue::boolean(false);
      // Comparing with negated flips the result when it is set. Null operands have already
      // returned false, so they fail NOT LIKE as well as LIKE.
      return FieldValue::boolean(like(a.toText(), p.toText()) != n.negated);
    }
    case K::kIn: {
      const FieldValue a = eval(*n.args[0], resolve);
      if (a.isNull()) return FieldValue::boolean(false);
      bool found = false;
      // Stops at the first match, leaving later items unevaluated. Null items are skipped, so 5
      // NOT IN (1, NULL) is true.
      for (std::size_t i = 1; i < n.args.size() && !found; ++i) {
        const FieldValue b = eval(*n.args[i], resolve);
        found = !b.isNull() && compareFieldValues(a, b) == 0;
      }
      return FieldValue::boolean(found != n.negated);
    }
    case K::kArith: {
      const FieldValue a = eval(*n.args[0], resolve), b = eval(*n.args[1], resolve);
      // Checked before the text case, so joining a text with null gives null. Otherwise one text
      // operand is enough to make "+" join: 1 + 'a' gives the text 1a.
      if (a.isNull() || b.isNull()) return FieldValue();
      if (n.text == "+" && (a.kind() == ValueKind::kText || b.kind() == ValueKind::kText))
        return FieldValue::text(a.toText() + b.toText());
      // Booleans count as integers here. Division is kept out of the integer branch, so 7 / 2
      // gives 3.5 and not 3.
      const bool ints = (a.kind() == ValueKind::kInteger || a.kind() == ValueKind::kBoolean) &&
                        (b.kind() == ValueKind::kInteger || b.kind() == ValueKind::kBoolean);
      if (ints && n.text != "/") {
        const std::int64_t x = a.integerPart(), y = b.integerPart();
        return FieldValue::integer(n.text == "+" ? x + y : n.text == "-" ? x - y : x * y);
      }
      const double x = a.toDouble(), y = b.toDouble();
      if (n.text == "/" && y == 0) throw EDatabaseError("Invalid filter expression: division by zero");
      return FieldValue::real(n.text == "+" ? x + y : n.text == "-" ? x - y : n.text == "*" ? x * y : x / y);
    }
    case K::kFunction: {
      const FieldValue a = eval(*n.args[0], resolve);
      if (a.isNull()) return a;
      std::string s = a.toText();
      if (n.text == "UPPER")
        for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      else if (n.text == "LOWER")
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      else {
        // TRIM removes spaces only, not tabs, from both ends. For " ab " x is 1 and y is 2, which
        // keeps two characters; a text of nothing but spaces becomes empty.
        const std::size_t x = s.find_first_not_of(' '), y = s.find_last_not_of(' ');
        s = x == std::string::npos ? std::string() : s.substr(x, y - x + 1);
      }
      return FieldValue::text(s);
    }
  }
  return {};
}

}  // namespace

FilterExpression::FilterExpression(const std::string& text) : root_(Parser(text).parse()) {}
// Defined here because Node is complete only in this place, and destroying the tree needs its full
// type.
FilterExpression::~FilterExpression() = default;

FieldValue FilterExpression::evaluate(const Resolver& resolve) const { return eval(*root_, resolve); }

// Throws if the expression yields something other than a boolean or null, for instance when it is
// just the name of a number field.
bool FilterExpression::test(const Resolver& resolve) const { return isTrue(evaluate(resolve)); }

}  // namespace pasrun
