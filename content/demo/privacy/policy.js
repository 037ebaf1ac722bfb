// Shows the section of the language the game handed over in the page's address
// (policy.html?lang=en); an unknown or missing language shows English.
(function () {
  var wanted = new URLSearchParams(window.location.search).get('lang');
  var sections = document.querySelectorAll('section[data-lang]');
  var known = Array.prototype.some.call(sections, function (s) { return s.dataset.lang === wanted; });
  var shown = known ? wanted : 'en';
  Array.prototype.forEach.call(sections, function (s) {
    s.hidden = s.dataset.lang !== shown;
    if (!s.hidden) document.documentElement.lang = s.lang;
  });
})();
