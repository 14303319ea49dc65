.pragma library

// The main window tells by keyboardControl whether the user works with the keyboard;
// pages shown in another window simply have no such flag.
function set(win, value) {
    if (win && win.keyboardControl !== undefined)
        win.keyboardControl = value
}

function get(win) {
    return !!(win && win.keyboardControl)
}
