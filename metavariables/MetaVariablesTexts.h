/*
 * Supplies character constants that the searchers turn into a QString with fromLatin1 before
 * filling and logging them, so the texts must stay within Latin-1. Being constexpr at namespace
 * scope, each including source gets its own copy and no separate definition is needed. Arguments
 * are matched to places by number only, and the compiler does not check them: renumbering, adding
 * or removing a place means changing the callers as well.
 */
#pragma once

// The log texts of the meta-variable subsystem, each kept here once. Every line begins
// with the manager's tag, whichever class writes it. %n are QString::arg places; {} are
// brace places filled by the log facade.

namespace TarvoInstaller {
namespace MetaVariables {
namespace Texts {

// Variable manager.
constexpr char settingValue[] = "<MetaVariablesManager> Setting value '%1' for variable '%2'";
constexpr char requestedValue[] =
    "<MetaVariablesManager> Requested value for '%1' (onlyLookup==%2).";
constexpr char returningDefined[] =
    "<MetaVariablesManager> Returning previously defined value '%1'";
constexpr char valueNotDefined[] = "<MetaVariablesManager> Value for '%1' variable is not defined.";
constexpr char movingToParentLookup[] =
    "<MetaVariablesManager> Moving to look for '%1' in the parent environment (only lookup).";
constexpr char executingSearcher[] =
    "<MetaVariablesManager> Value is not defined, executing searcher '%1'";
constexpr char definingReturned[] =
    "<MetaVariablesManager> Defining '%1' = '%2' returned by the searcher";
constexpr char movingToParent[] =
    "<MetaVariablesManager> Var '%1' is not defined, moving to look in the parent environment";
// The two literals are joined into one text, so the blank that ends the first piece is needed;
// without it the line would read "Searcher isnot set".
constexpr char notDefinedAnywhere[] = "<MetaVariablesManager> Var '%1' is not defined. Searcher is "
                                      "not set. Parent is not set. Returning empty value.";
constexpr char resolvingInput[] = "<MetaVariablesManager> Resolving all names, Input text is '%1'";
constexpr char resolvingOutput[] =
    "<MetaVariablesManager> Resolving all names, Output text is '%1'";
constexpr char resolvedTo[] = "<MetaVariablesManager> '%1' is resolved to '%2'";
constexpr char cannotResolve[] =
    "<MetaVariablesManager> Cannot resolve variable '%1'. Resolving stops.";
// Has no place for an argument, so the line alone does not tell which name looped.
constexpr char loopingDetected[] = "<MetaVariablesManager> Looping detected!";
constexpr char unsettingValue[] = "<MetaVariablesManager> Unsetting value for variable '%1'";
// Has no tag because Render throws it as the exception message; %1 is the template text.
constexpr char renderError[] = "Variable resolution error in template '%1'.";

// Searchers.
constexpr char searcherCalled[] = "<MetaVariablesManager> Searcher '%1' is called for var '%2'";
// The same sentence as searcherCalled for callers that pass arguments straight to the log facade.
// QString::arg would leave the braces unfilled, so the two forms cannot be swapped without
// changing the call.
constexpr char searcherCalledBraces[] =
    "<MetaVariablesManager> Searcher '{}' is called for var '{}'";
constexpr char fixedValueCalled[] =
    "<MetaVariablesManager> Searcher '%1' is called for variable with name '%2', and value '%3'";
// The order is the reverse of searcherCalled: here the variable comes first and the searcher type
// second.
constexpr char varNotSupported[] =
    "<MetaVariablesManager> Var '%1' is not supported by this '%2' searcher";
// Opens a block of log lines: this text once, osBlockLine for each detected entry, then
// osBlockEnd.
constexpr char osBlockBegin[] = "<MetaVariablesManager> -------OperatingSystemSearcher--------";
// The name stands bare and the value in quotes, so an empty value still shows, as ''.
constexpr char osBlockLine[] = "<MetaVariablesManager> %1 '%2'";
constexpr char osBlockEnd[] = "<MetaVariablesManager> --------------------------------------";
// Filled by a single arg(version, package) call, which replaces both places in one pass. Chained
// calls would scan the inserted version again: a version text "1%2" with package "foo" would be
// shown as "1foo". The version is empty here when the version query itself failed.
constexpr char unreadablePackageVersion[] =
    "<MetaVariablesManager> Cannot read version '%1' of package '%2'; it counts as not found";
constexpr char searcherManagerMissing[] =
    "Can't initialize searchers, because pointer to meta variables manager is nullptr.";

// Custom searcher.
constexpr char environmentNotSet[] =
    "<MetaVariablesManager> Environment is not set for '{}' searcher";
constexpr char customFileNotResolved[] =
    "<MetaVariablesManager> customFileName '%1' is not resolved.";
constexpr char customFileMissing[] = "<MetaVariablesManager> file '%1' does not exist";
constexpr char cannotUseSearcher[] =
    "<MetaVariablesManager> Cannot use this '%1' searcher for file '%2'";
constexpr char searchingViaExecutable[] =
    "<MetaVariablesManager> Searching via call to executable '%1'";
constexpr char notAllResolved[] =
    "<MetaVariablesManager> Not all metavariables are resolved in '%1'";
constexpr char errorReadingOutput[] = "<MetaVariablesManager> Error reading output: '%1'";
constexpr char runningCommand[] = "<MetaVariablesManager> Running command '%1'";
// The 30 seconds are literal text and not a place, so this line has to change together with the
// time limit it reports.
constexpr char processNotFinished[] =
    "<MetaVariablesManager> Process with command '%1 %2' has not finished in 30 seconds";
// The first two places share one pair of quotes, so "tool" and "--list" read as the single command
// 'tool --list'; the code is the third argument.
constexpr char processExitCode[] =
    "<MetaVariablesManager> Process with command '%1 %2' returned exit code %3";
constexpr char processCrashed[] = "<MetaVariablesManager> Process with command '%1 %2' crashed";
constexpr char processOutput[] = "<MetaVariablesManager> Output of the process: '%1'";
constexpr char parsingOutput[] =
    "<MetaVariablesManager> Parsing executable output, format is set to '%1'";
constexpr char cannotParseFormat[] = "<MetaVariablesManager> Cannot parse '%1' output format";
constexpr char searchingViaLibrary[] =
    "<MetaVariablesManager> Searching via call to '%1' in dynamic library '%2'";
constexpr char cannotLoadLibrary[] = "<MetaVariablesManager> Cannot load dynamic library '%1': %2";
constexpr char cannotGetFunction[] = "<MetaVariablesManager> Cannot get address of function '%1'";
constexpr char functionReturned[] = "<MetaVariablesManager> Function '%1' returned code %2";
// The limit is the third argument, so unlike the seconds in processNotFinished it needs no edit
// here when the limit changes.
constexpr char bufferTooLarge[] =
    "<MetaVariablesManager> Function '%1' asked for a buffer of %2 bytes, more than %3";
constexpr char jsonParseError[] = "<MetaVariablesManager> Error while parsing json: '%1'";
constexpr char skippingUnsupported[] =
    "<MetaVariablesManager> Skipping parsed var '%1' as unsupported";
constexpr char unsupportedJsonType[] = "<MetaVariablesManager> Unsupported json value type: %1";
// Differs from skippingUnsupported by also showing the value: name "a" and value "1" give 'a=1',
// with the equals sign as literal text.
constexpr char skippingUnsupportedPair[] =
    "<MetaVariablesManager> Skipping parsed var '%1=%2' as unsupported";
constexpr char xmlConvertError[] =
    "<MetaVariablesManager> Error in xml: cannot convert '%1' to stated type '%2'";
constexpr char xmlParseError[] = "<MetaVariablesManager> Error while parsing xml: '%1'";
constexpr char iniIncorrectLine[] = "<MetaVariablesManager> Cannot parse ini: incorrect line '%1'";

} // namespace Texts
} // namespace MetaVariables
} // namespace TarvoInstaller
