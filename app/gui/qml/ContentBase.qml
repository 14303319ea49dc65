import QtQuick 2.12

// The contract between every page and the main window.
Item {
    signal actionRequested(string actionKey, var actionData)
    signal pageRequested(var pageConfiguration)
    signal nextPageRequested
    signal previousPageRequested
    signal quitRequested(bool skipConfirmation)
    signal warningEncountered(string header, string body, bool copiable)

    function init() {}
    function firstItemInFocusChain() {
        return null
    }
    function lastItemInFocusChain() {
        return null
    }
}
