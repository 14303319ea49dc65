/*
 * Supplies the wording for two sources of log output, the expression wrapper and the script engine
 * handler, as compile-time constants. At namespace scope a constexpr array has internal linkage,
 * so several source files can include the header without a clash. Each text is a bare char array
 * and has to become a QString before arg can fill its places.
 */
#pragma once

// The log texts of condition expressions, each kept here once. %n are QString::arg places.

namespace TarvoInstaller {
namespace Expression {
namespace Texts {

// Expression.
constexpr char preProcessing[] = "<Expression> PreProcessing of expression \" %1 \"";
constexpr char calculation[] = "<Expression> Calculation of expression \" %1 \"";
constexpr char emptyExpression[] =
    "<Expression> resolveVariables: expression is empty string, finished processing";
constexpr char handlerNotCreated[] =
    "<Expression> setVariablestoHandler: expression handler is not created";
constexpr char bareNotSet[] =
    "<Expression> setVariablestoHandler: variable %1 is not set, 'false' value will be used";
// Reports the same gap as the text above but a different substitute, so the two are not
// interchangeable.
constexpr char bracketedNotSet[] =
    "<Expression> setVariablestoHandler: variable %1 is not set, empty string will be used";
constexpr char compilation[] = "<Expression> Compilation of expression \" %1 \"";
constexpr char compilationResult[] = "<Expression> Result of compilation is \" %1 \"";
// Fill both places with one arg(a, b) call: with chained calls an expression that contains %2
// would take the reason into itself.
constexpr char compilationFailed[] =
    "<Expression> Compilation of expression \" %1 \" failed. Reason: %2";
constexpr char resultNoHandler[] = "<Expression> Result: cannot get result value (internal "
                                   "expression handler invalidated), default 'false' is returned";
constexpr char setVariableNoHandler[] =
    "<Expression> SetVariable: cannot set variable (internal expression handler invalidated)";
constexpr char getVariableNoHandler[] =
    "<Expression> GetVariable: cannot get variable value (internal expression handler invalidated)";
constexpr char getErrorMessageNoHandler[] = "<Expression> GetErrorMessage: cannot get error "
                                            "message (internal expression handler invalidated)";

// Script engine handler.
constexpr char scriptError[] = "<ExpressionQJS>: error :";
// No place here: the detail is appended after the closing blank.
constexpr char exceptionCaught[] = "<ExpressionQJS>: exception caught: ";
constexpr char interrupted[] = "<ExpressionQJS>: evaluation interrupted after %1 ms";

} // namespace Texts
} // namespace Expression
} // namespace TarvoInstaller
