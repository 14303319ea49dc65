.pragma library

// The first item under root (depth first) that the predicate accepts, or null.
function item(root, predicate) {
    if (!root)
        return null
    if (predicate(root))
        return root
    var kids = root.children || []
    for (var i = 0; i < kids.length; ++i) {
        var found = item(kids[i], predicate)
        if (found)
            return found
    }
    // Popups and flickables may keep their content outside the children list.
    if (root.contentItem && root.contentItem !== root) {
        for (var k = 0; k < kids.length; ++k)
            if (kids[k] === root.contentItem)
                return null
        return item(root.contentItem, predicate)
    }
    return null
}

function byText(root, text) {
    return item(root, function (candidate) {
        return candidate.text === text
    })
}

function bySource(root, source) {
    return item(root, function (candidate) {
        return candidate.source !== undefined && String(candidate.source) === source
    })
}
