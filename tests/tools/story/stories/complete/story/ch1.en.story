# Nothing here yet overrides ch1.story: this parallel file shows the form. Its cuts pair with
# the "*" lines of ch1.story in order; only the English texts go here.
* opening
*
*
*
*
*
