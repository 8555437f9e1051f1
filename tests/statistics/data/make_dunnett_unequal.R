# Makes dunnett_unequal.json, the many-to-one comparisons of groups of
# unequal sizes, with R's multcomp (Debian r-cran-multcomp). Run:
#   Rscript tests/statistics/data/make_dunnett_unequal.R > tests/statistics/data/dunnett_unequal.json
# Data: R's chickwts (six feeds, 10 to 14 chicks each, control casein) and
# PlantGrowth cut to 10, 7 and 5 plants (control ctrl). The multivariate t
# integrals are taken far tighter than multcomp's default (abseps 1e-3), so
# that the p values hold to 4 digits.
suppressMessages(library(multcomp))
set.seed(20261228)
alg <- GenzBretz(maxpts = 2e6, abseps = 1e-7, releps = 0)

design <- function(values, groups, name) {
  groups <- factor(groups, levels = unique(groups))
  fit <- aov(values ~ groups)
  g <- glht(fit, linfct = mcp(groups = "Dunnett"))
  s <- summary(g, test = adjusted("single-step", algorithm = alg))
  # The critical value by a tight root of the same integral (confint's own
  # search stops near 1e-5 of it).
  cr <- cov2cor(vcov(g))
  m <- ncol(cr)
  calpha <- uniroot(function(q) pmvt(lower = rep(-q, m), upper = rep(q, m), df = fit$df.residual, corr = cr,
                                     algorithm = alg) - 0.95, c(1.5, 4), tol = 1e-9)$root
  lev <- levels(groups)
  rows <- lapply(seq_along(s$test$coefficients), function(i) {
    sprintf('{"group": "%s", "difference": %.15g, "statistic": %.15g, "p": %.10g}',
            lev[i + 1], -s$test$coefficients[[i]], abs(s$test$tstat[[i]]), s$test$pvalues[[i]])
  })
  sprintf('"%s": {"control": "%s", "values": [%s], "groups": [%s], "df": %d, "critical95": %.10g, "rows": [%s]}',
          name, lev[1], paste(sprintf("%.15g", values), collapse = ", "),
          paste(sprintf('"%s"', as.character(groups)), collapse = ", "), fit$df.residual,
          calpha, paste(unlist(rows), collapse = ", "))
}

cw <- chickwts[order(chickwts$feed != "casein"), ]
cw$feed <- as.character(cw$feed)
pg <- PlantGrowth
pg <- rbind(pg[pg$group == "ctrl", ], pg[pg$group == "trt1", ][1:7, ], pg[pg$group == "trt2", ][1:5, ])
cat("{", design(cw$weight, cw$feed, "chickwts"), ",\n",
    design(pg$weight, as.character(pg$group), "plantgrowth"), "}\n", sep = "")
