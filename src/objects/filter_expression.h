#pragma once
// The expressions of a data set's Filter, and of a field's CustomConstraint,
// ImportedConstraint and DefaultExpression.
//
//   Qty > 5 and (Name = 'Bolt*' or Name like '%nut%') and not Price is null
//
// Operands: field names (also in [brackets] or "double quotes"), numbers,
// texts in single quotes (quotes doubled inside), True, False, Null; the
// functions Upper, Lower and Trim; unary minus, + - * / (+ joins texts).
// Comparisons: = <> < > <= >=, IS [NOT] NULL, [NOT] LIKE (% any text, _ one
// character), [NOT] IN (a, b, ...). A text constant ending in '*' compared
// with = or <> matches every text that begins with what comes before the
// star. "= Null" is IS NULL. Other comparisons with a null value are false.
// Operators and function names are read without letter case.
#include <functional>
#include <memory>
#include <string>

#include "objects/field_value.h"

namespace pasrun {

class FilterExpression {
 public:
  // Gives the value of a name; false when there is no such name (the
  // expression then fails with "Field 'X' not found").
  using Resolver = std::function<bool(const std::string& name, FieldValue& out)>;

  // EDatabaseError "Invalid filter expression: ..." when the text is none.
  explicit FilterExpression(const std::string& text);
  ~FilterExpression();
  FilterExpression(const FilterExpression&) = delete;
  FilterExpression& operator=(const FilterExpression&) = delete;

  FieldValue evaluate(const Resolver& resolve) const;
  // The value as a condition: null and False fail, any other value that is
  // no Boolean is an error.
  bool test(const Resolver& resolve) const;

  struct Node;

 private:
  std::unique_ptr<Node> root_;
};

}  // namespace pasrun
