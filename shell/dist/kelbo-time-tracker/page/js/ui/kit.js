// Markup pieces of the interface kit that several pages use.

// Callers pass only numbers, amounts and fixed words, so nothing here is escaped.
function kpi(label, value, sub, id) {
  return (
    '<div class="card kpi"' + (id ? ' id="' + id + '"' : '') + '>' +
    '<div class="l">' + label + '</div><div class="v">' + value + '</div><div class="s">' + sub + '</div></div>'
  );
}

// A labelled field of the interface kit: caption first, then its control (markup).
function field(caption, control) {
  return '<label class="f"><span>' + caption + '</span>' + control + '</label>';
}
