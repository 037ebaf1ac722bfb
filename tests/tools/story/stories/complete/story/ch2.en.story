# English texts of ch2.story, kept apart from the other languages.
* gallery
*
text: Look at this.
*
*
*
text: Once more?
* finale
